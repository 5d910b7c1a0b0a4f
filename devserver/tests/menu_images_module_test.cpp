/*
 * Follows a menu picture from the request for a signed upload form, through the post to the store,
 * to the record that shows it. The API hands out an address, a key and form fields; the test posts
 * those fields with the file to the store, then attaches the key to a product or category. The
 * order of the fields is part of what the store checks, so the helpers carry them as a list of
 * pairs. A raw connection is used where a test has to write the Host header itself.
 */
#include "raw_connection.h"
#include "table_service_fixture.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

// A multipart form as a store expects it, built by hand so a test can break it at will.
struct FormBody {
  // Stands both in the request's header and before each part, so the two must be read from this
  // one field. The pictures used here do not contain it, as content that did would end its part
  // early.
  QByteArray boundary = "zelpo-form-boundary";
  // The parts so far, without the closing boundary.
  QByteArray bytes;

  // Each part starts with the boundary and ends with its own line break, so fields and files can
  // be added in any order. The test that puts the file first relies on this.
  void field(const std::string &name, const std::string &value) {
    bytes += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" +
             QByteArray::fromStdString(name) + "\"\r\n\r\n" + QByteArray::fromStdString(value) +
             "\r\n";
  }
  void file(const QByteArray &data, const QByteArray &type, const QByteArray &name = "file") {
    bytes += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
             "\"; filename=\"photo.png\"\r\nContent-Type: " + type + "\r\n\r\n" + data + "\r\n";
  }
  // Closes a copy and leaves the collected parts as they are.
  QByteArray finished() const { return bytes + "--" + boundary + "--\r\n"; }
};

class MenuImagesModuleTest : public TableServiceFixture {
 protected:
  // Posts to the store with a plain network, as any uploader would.
  int postToStore(const std::string &url, const FormBody &form, const QByteArray &bearer = {}) {
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray("multipart/form-data; boundary=" + form.boundary));
    // An empty bearer sends no header at all, as the store refuses a form that comes with the API
    // token.
    if (!bearer.isEmpty()) request.setRawHeader("Authorization", "Bearer " + bearer);
    QNetworkReply *reply = m_network.post(request, form.finished());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Gives up after ten seconds. The reply then has no status, the conversion yields 0, and that
    // matches none of the codes the tests expect.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // A reply that has already finished does not signal again, and the loop would wait out the
    // whole ten seconds.
    if (!reply->isFinished()) loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
  }
  // A form with the given fields in the given order, then the file.
  static FormBody formOf(const std::vector<std::pair<std::string, Json>> &fields,
                         const QByteArray &data, const QByteArray &type = "image/png") {
    FormBody form;
    // Each value must be a JSON string; get() throws on another type.
    for (const auto &[name, value] : fields) form.field(name, value.get<std::string>());
    form.file(data, type);
    return form;
  }
  // Keeps the fields in the order in which the parsed answer yields them. The store takes the form
  // in that order and refuses it with two fields swapped.
  static std::vector<std::pair<std::string, Json>> fieldsOf(const Json &presigned) {
    std::vector<std::pair<std::string, Json>> fields;
    for (const auto &[name, value] : presigned["fields"].items()) fields.emplace_back(name, value);
    return fields;
  }
  Json presign(const QString &base, const char *type = "image/png") {
    const WireAnswer answer =
        api.post(base + QStringLiteral("/image-upload"), Json{{"content_type", type}}, manager);
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value. On
    // a failure the caller still gets the body and carries on.
    EXPECT_EQ(answer.status, 200) << answer.raw.toStdString();
    return answer.body;
  }

  QNetworkAccessManager m_network;
};

TEST_F(MenuImagesModuleTest, UploadedPictureIsAttachedServedAndRemoved) {
  const QString base = QStringLiteral("/products/p-latte");
  const Json presigned = presign(base);
  const std::string url = presigned["url"].get<std::string>();
  // The store is part of the same server, so its address is the server's own with "/storage"
  // added.
  EXPECT_EQ(url, server.baseUrl().toString().toStdString() + "/storage");
  EXPECT_EQ(presigned["fields"]["key"], presigned["key"]);
  const QByteArray picture(MenuImagesModule::kMaxImageBytes, 'p');  // the largest taken
  ASSERT_EQ(postToStore(url, formOf(fieldsOf(presigned), picture)), 204);

  EventListener listener(server, api, waiter);
  const WireAnswer attached =
      api.send("PUT", base + QStringLiteral("/image"), Json{{"key", presigned["key"]}}, manager);
  ASSERT_EQ(attached.status, 200) << attached.raw.toStdString();
  const std::string imageUrl = attached.body["image_url"].get<std::string>();
  listener.waitFor("catalog.changed");
  QUrl pictureUrl(QString::fromStdString(imageUrl));
  // Strips the path and keeps scheme, host and port as the client's base, since the path is given
  // to get(). No token is sent: the picture must be readable without one.
  WireClient plain(pictureUrl.adjusted(QUrl::RemovePath));
  const WireAnswer served = plain.get(pictureUrl.path());
  EXPECT_EQ(served.status, 200);
  // The type is the one named when the form was requested.
  EXPECT_EQ(served.contentType, "image/png");
  EXPECT_EQ(served.raw, picture);

  const WireAnswer removed =
      api.send("DELETE", base + QStringLiteral("/image"), std::nullopt, manager);
  EXPECT_TRUE(removed.body["image_url"].is_null());
  // A key is good once, and only for the record it was made for.
  EXPECT_EQ(api.send("PUT", QStringLiteral("/categories/c-tea/image"),
                     Json{{"key", presigned["key"]}}, manager)
                .errorCode(),
            "invalid_image");
}

TEST_F(MenuImagesModuleTest, PictureAddressesNameTheServerWhateverHostTheCallerSends) {
  const std::string origin = server.baseUrl().toString().toStdString();
  // One request over a raw connection with a forged Host header.
  const auto forged = [&](const QByteArray &method, const QByteArray &path, const Json &body) {
    // Content-Length counts bytes, so it is taken from the encoded body and not from its
    // characters.
    const QByteArray bytes = QByteArray::fromStdString(body.dump());
    RawConnection connection(server.port());
    // The "/v1" is added here, so callers pass paths without it. A client library would fill in
    // Host from the address it connects to, so the head is written by hand.
    connection.send(method + " /v1" + path + " HTTP/1.1\r\nHost: evil.example\r\n" +
                    "Authorization: Bearer " + manager + "\r\nContent-Type: application/json\r\n" +
                    "Content-Length: " + QByteArray::number(bytes.size()) + "\r\n\r\n" + bytes);
    const std::optional<RawAnswer> answer = connection.next();
    EXPECT_TRUE(answer && answer->status == 200) << (answer ? answer->body.toStdString() : "");
    // Without an answer this is a null value, which contains no key, so the caller's next
    // assertion stops the test.
    return answer ? answer->json : Json();
  };
  const Json presigned =
      forged("POST", "/products/p-latte/image-upload", Json{{"content_type", "image/png"}});
  ASSERT_TRUE(presigned.contains("url"));
  EXPECT_EQ(presigned["url"].get<std::string>(), origin + "/storage");
  // Three bytes of text are taken as a picture: the store goes by the declared type, not by the
  // content.
  ASSERT_EQ(postToStore(origin + "/storage", formOf(fieldsOf(presigned), "png")), 204);
  const Json attached = forged("PUT", "/products/p-latte/image", Json{{"key", presigned["key"]}});
  ASSERT_TRUE(attached.contains("image_url"));
  // rfind() with position 0 can match only at the very start, so 0 means "begins with"; an address
  // on another host gives npos.
  EXPECT_EQ(attached["image_url"].get<std::string>().rfind(origin + "/storage/", 0), 0u)
      << attached["image_url"];
}

TEST_F(MenuImagesModuleTest, StoreRefusesAnyOtherFormAndTheApiToken) {
  const Json presigned = presign(QStringLiteral("/categories/c-tea"));
  const std::string url = presigned["url"].get<std::string>();
  std::vector<std::pair<std::string, Json>> fields = fieldsOf(presigned);
  // Two fields are the least that can be swapped, and dropping the last must still leave one.
  ASSERT_GE(fields.size(), 2u);
  std::vector<std::pair<std::string, Json>> swapped = fields;
  // The names and values are all correct here; only the order is wrong.
  std::swap(swapped[0], swapped[1]);
  std::vector<std::pair<std::string, Json>> changed = fields;
  changed.back().second = "forged";
  std::vector<std::pair<std::string, Json>> missing(fields.begin(), fields.end() - 1);
  // Built by hand, because formOf() puts the file last.
  FormBody fileFirst;
  fileFirst.file("png", "image/png");
  for (const auto &[name, value] : fields) fileFirst.field(name, value.get<std::string>());

  EXPECT_EQ(postToStore(url, formOf(swapped, "png")), 403);
  EXPECT_EQ(postToStore(url, formOf(changed, "png")), 403);
  EXPECT_EQ(postToStore(url, formOf(missing, "png")), 403);
  EXPECT_EQ(postToStore(url, fileFirst), 403);
  EXPECT_EQ(postToStore(url, formOf(fields, "png", "image/jpeg")), 403);  // not the signed type
  // The form itself is the good one; the token sent with it is the only reason to refuse it.
  EXPECT_EQ(postToStore(url, formOf(fields, "png"), manager), 403);
  // None of them used the form up.
  EXPECT_EQ(postToStore(url, formOf(fields, "png")), 204);

  // The type is judged when the form is requested, so an unsupported one never gets as far as an
  // upload.
  EXPECT_EQ(api.post(QStringLiteral("/categories/c-tea/image-upload"),
                     Json{{"content_type", "image/heic"}}, manager)
                .errorCode(),
            "invalid_content_type");
  EXPECT_EQ(api.post(QStringLiteral("/categories/c-tea/image-upload"),
                     Json{{"content_type", "image/png"}}, waiter)
                .errorCode(),
            "forbidden");
  EXPECT_EQ(api.post(QStringLiteral("/products/p-none/image-upload"),
                     Json{{"content_type", "image/png"}}, manager)
                .errorCode(),
            "product_not_found");
}

}  // namespace
