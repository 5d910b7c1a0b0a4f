/*
 * Stores or removes the picture of a record. An upload takes three steps in a fixed order: the API
 * hands out a form, the file is posted to the address in it, and the form's key is sent back to
 * the API to confirm. A failure in one step throws, so the later ones do not run and an upload
 * that failed is never confirmed.
 */
#include "features/menu/image_upload.h"

#include "core/api/api_base_url.h"
#include "core/api/api_client.h"
#include "core/api/app_error.h"

#include <stdexcept>

namespace {

// The store's answer may take this long once the file is sent; a silent store fails the upload.
constexpr std::chrono::milliseconds kStorageReceiveTimeout = std::chrono::seconds(60);

// A quote or line break in a name would end the header early.
QByteArray dispositionName(const QString &name) {
  // Works on the UTF-8 bytes, where these three characters cannot occur inside a longer sequence.
  // A name like a"b.png becomes a_b.png.
  QByteArray text = name.toUtf8();
  for (char &c : text)
    if (c == '"' || c == '\r' || c == '\n') c = '_';
  return text;
}

FormPart formField(const QString &name, const QString &value) {
  return {{{"Content-Disposition", "form-data; name=\"" + dispositionName(name) + "\""}},
          value.toUtf8()};
}

FormPart fileField(const QByteArray &bytes, const QString &mimeType, const QString &fileName) {
  return {{{"Content-Disposition",
            "form-data; name=\"file\"; filename=\"" + dispositionName(fileName) + "\""},
           {"Content-Type", mimeType.toUtf8()}},
          bytes};
}

QString fieldText(const Json &value) {
  // A string is taken as it is, since dump() would put quotes around it; other values become their
  // JSON text, so the number 5 gives "5".
  return value.is_string() ? QString::fromStdString(value.get<std::string>())
                           : QString::fromStdString(value.dump());
}

QString uploadPath(const QString &basePath) {
  return basePath + QStringLiteral("/image-upload");
}

QString imagePath(const QString &basePath) {
  return basePath + QStringLiteral("/image");
}

Json contentTypeBody(const QString &mimeType) {
  return Json{{"content_type", mimeType.toStdString()}};
}

Json keyBody(const Json &form) {
  const auto key = form.find("key");
  // A form without a key sends an explicit null, so the field is present in the request either
  // way.
  return Json{{"key", key == form.end() ? Json(nullptr) : *key}};
}

// The form's storage address, refused before anything is posted when it may not have the file.
QUrl storageAddress(const Json &form, const QUrl &apiBase) {
  const auto url = form.find("url");
  // A malformed form throws std::invalid_argument, while a refused address throws an AppError, so
  // callers meet two kinds of exception.
  if (url == form.end() || !url->is_string())
    throw std::invalid_argument("the upload form names no address");
  const auto fields = form.find("fields");
  if (fields == form.end() || !fields->is_object())
    throw std::invalid_argument("the upload form has no fields");
  // Strict parsing leaves a malformed address invalid instead of repairing it, and
  // uploadAddressAllowed then refuses it.
  const QUrl address(QString::fromStdString(url->get<std::string>()), QUrl::StrictMode);
  // The status is 0 because no server answered; the refusal is made here.
  if (!uploadAddressAllowed(address, apiBase))
    throw AppError(ApiError{QStringLiteral("Upload address refused"), 0,
                            QStringLiteral("invalid_upload_address"), Json::object()});
  return address;
}

PresignedFields fieldsOf(const Json &form) {
  PresignedFields fields;
  // Relies on storageAddress having checked that "fields" exists and is an object, so it must run
  // after that call.
  for (const auto &[name, value] : form["fields"].items())
    fields.append({QString::fromStdString(name), fieldText(value)});
  return fields;
}

}  // namespace

bool uploadAddressAllowed(const QUrl &address, const QUrl &apiBase) {
  if (!address.isValid() || address.host().isEmpty() || !address.userInfo().isEmpty()) return false;
  if (address.scheme() == QLatin1String("https")) return true;
  // Plain http passes only if the API itself is on http and both hosts are loopback. With the API
  // on https, an http address is refused even on a loopback host.
  return address.scheme() == QLatin1String("http") && apiBase.scheme() == QLatin1String("http") &&
         isLoopbackHost(apiBase.host()) && isLoopbackHost(address.host());
}

QCoro::Task<Json> uploadImage(ApiClient &api, QString basePath, std::optional<PickedPhoto> photo) {
  // No photo means removal: a single DELETE, with no form and no confirmation.
  if (!photo) co_return co_await api.del(imagePath(basePath));
  const Json request = contentTypeBody(photo->mimeType);
  const Json form = co_await api.post(uploadPath(basePath), request);
  // Checked before the post, so the file's bytes do not leave for an address that is refused.
  const QUrl address = storageAddress(form, api.baseUrl());
  co_await postPresignedForm(api, address, fieldsOf(form), photo->bytes, photo->mimeType,
                             photo->fileName);
  const Json confirm = keyBody(form);
  co_return co_await api.put(imagePath(basePath), confirm);
}

QCoro::Task<> postPresignedForm(ApiClient &api, QUrl url, PresignedFields fields, QByteArray bytes,
                                QString mimeType, QString fileName) {
  QList<FormPart> form;
  for (const auto &[name, value] : fields) form.append(formField(name, value));
  // The file part goes last, after the form's fields, as presigned post forms expect.
  form.append(fileField(bytes, mimeType, fileName));
  // A bare request: the store is not the API and gets none of its headers.
  const TransportOutcome outcome = co_await api.uploadTransport().postForm(
      NetRequest(std::move(url)), std::move(form), kStorageReceiveTimeout);
  const auto *failure = std::get_if<TransportFailure>(&outcome);
  if (!failure) co_return;
  // If the store answered, its status is kept in an ApiError; if no answer came, the kind of
  // transport failure is passed on as a NetworkError.
  if (failure->response)
    throw AppError(ApiError{QStringLiteral("Upload rejected"), failure->response->status,
                            QStringLiteral("invalid_image"), Json::object()});
  throw AppError(NetworkError{failure->kind});
}
