#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// One part of a multipart/form-data body.
struct FormPart {
  QString name;
  QString fileName;  // empty for a plain field
  QByteArray contentType;
  QByteArray data;
};

// The parts of a multipart/form-data body in their order, read with the boundary of its
// Content-Type; none when the body is not such a form.
std::optional<std::vector<FormPart>> parseMultipartForm(const QByteArray &contentType,
                                                        const QByteArray &body);
