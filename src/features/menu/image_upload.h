#pragma once

#include "features/menu/picked_photo.h"
#include "models/json.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

class ApiClient;

// The form fields of a presigned upload, in the server's order.
using PresignedFields = QList<QPair<QString, QString>>;

// Whether the storage address a presigned form names may receive the file: https, or plain
// http only while the API itself is plain http on this machine and so is the address.
bool uploadAddressAllowed(const QUrl &address, const QUrl &apiBase);

// A photo goes up in three steps (a presigned form from basePath + "/image-upload", the file
// to the form's address, the stored key to basePath + "/image"); none removes the picture.
// Gives the final answer: the updated product or category.
QCoro::Task<Json> uploadImage(ApiClient &api, QString basePath, std::optional<PickedPhoto> photo);

// Posts the fields and then the file as "file" to `url` on the transfer transport: no API
// headers and no token. A refusal is an "invalid_image" ApiError; no answer a NetworkError.
QCoro::Task<> postPresignedForm(ApiClient &api, QUrl url, PresignedFields fields, QByteArray bytes,
                                QString mimeType, QString fileName);
