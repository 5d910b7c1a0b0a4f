/*
 * Splits a multipart/form-data body into its parts, each with a name, an optional file name, a
 * content type and the raw bytes. The boundary comes from the Content-Type header, and the parser
 * then walks from delimiter to delimiter. Malformed input gives nullopt, never a partial list.
 */
#include "multipart_form.h"

#include <QList>

namespace {

// An empty result means another type or no boundary. Type and parameter name match in any case,
// but the value keeps its own, since boundaries are case-sensitive.
QByteArray boundaryOf(const QByteArray &contentType) {
  const QList<QByteArray> params = contentType.split(';');
  if (params.isEmpty() || params.front().trimmed().toLower() != "multipart/form-data") return {};
  for (qsizetype i = 1; i < params.size(); ++i) {
    const QByteArray param = params[i].trimmed();
    if (!param.toLower().startsWith("boundary=")) continue;
    QByteArray value = param.mid(9);
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
      value = value.mid(1, value.size() - 2);
    return value;
  }
  return {};
}

// A parameter of a Content-Disposition header: name="file".
std::optional<QString> dispositionParam(const QByteArray &header, const QByteArray &key) {
  const QByteArray lower = header.toLower();
  // The leading "; " keeps a search for name from matching inside filename. The position found in
  // the lower-case copy also fits the original, from which the value is cut.
  const QByteArray wanted = "; " + key + "=\"";
  qsizetype at = lower.indexOf(wanted);
  if (at < 0) return std::nullopt;
  at += wanted.size();
  const qsizetype end = header.indexOf('"', at);
  if (end < 0) return std::nullopt;
  return QString::fromUtf8(header.mid(at, end - at));
}

}  // namespace

std::optional<std::vector<FormPart>> parseMultipartForm(const QByteArray &contentType,
                                                        const QByteArray &body) {
  const QByteArray boundary = boundaryOf(contentType);
  if (boundary.isEmpty()) return std::nullopt;
  const QByteArray delimiter = "--" + boundary;
  qsizetype at = body.indexOf(delimiter);
  if (at < 0) return std::nullopt;
  std::vector<FormPart> parts;
  for (;;) {
    at += delimiter.size();
    // A body with only the closing delimiter yields an empty list, so callers must check for that.
    if (body.mid(at, 2) == "--") return parts;  // the closing delimiter
    if (body.mid(at, 2) != "\r\n") return std::nullopt;
    at += 2;
    const qsizetype headEnd = body.indexOf("\r\n\r\n", at);
    if (headEnd < 0) return std::nullopt;
    FormPart part;
    bool named = false;
    for (const QByteArray &line : body.mid(at, headEnd - at).split('\n')) {
      const QByteArray header = line.trimmed();
      const qsizetype colon = header.indexOf(':');
      if (colon < 0) continue;
      const QByteArray name = header.left(colon).trimmed().toLower();
      const QByteArray value = header.mid(colon + 1).trimmed();
      if (name == "content-disposition") {
        if (!value.toLower().startsWith("form-data")) return std::nullopt;
        const std::optional<QString> field = dispositionParam(value, "name");
        if (!field) return std::nullopt;
        part.name = *field;
        part.fileName = dispositionParam(value, "filename").value_or(QString());
        named = true;
      } else if (name == "content-type") {
        part.contentType = value;
      }
    }
    if (!named) return std::nullopt;
    const qsizetype dataStart = headEnd + 4;
    // The line break before a delimiter belongs to the delimiter, so a file's own final line break
    // survives. Adding 2 then puts `at` on the dashes, where the loop expects it.
    const qsizetype next = body.indexOf("\r\n" + delimiter, dataStart);
    if (next < 0) return std::nullopt;
    part.data = body.mid(dataStart, next - dataStart);
    parts.push_back(std::move(part));
    at = next + 2;
  }
}
