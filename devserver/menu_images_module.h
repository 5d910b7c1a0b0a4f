#pragma once

#include "table_service_access.h"

#include <QHash>
#include <QUrl>

#include <functional>

// Pictures of products and categories through a presigned upload, as a real server hands them
// to an object store: POST …/image-upload gives a form for this server's own "/storage", the
// client posts the file there with exactly that form and no API credentials, then PUT …/image
// names the stored key; DELETE …/image removes the picture. The stored objects are served
// from "/storage/{key}".
class MenuImagesModule : public ServerModule {
 public:
  // `origin` gives the server's own address, under which the store's addresses are named;
  // never the caller's Host header, which any caller may set.
  MenuImagesModule(TableServiceAccess &access, std::function<QUrl()> origin)
      : m_access(access), m_origin(std::move(origin)) {}
  void addRoutes(RouteTable &routes) override;
  void reset() override;

  // The store's side, outside "/v1": POST "/storage" and GET "/storage/{key}".
  static bool isStoragePath(const QString &path);
  HttpReply storage(const HttpRequest &request);

  // The largest file the form admits.
  static constexpr qsizetype kMaxImageBytes = 2 * 1024 * 1024;

 private:
  struct PendingUpload {
    QString tenantId;
    QString target;  // "products/p-1" or "categories/c-1"
    QString contentType;
    std::vector<std::pair<QString, QString>> fields;  // in the form's order
  };
  struct StoredObject {
    QString tenantId;
    QString target;
    QString contentType;
    QByteArray bytes;
  };

  HttpReply presign(const RouteContext &context, const QString &kind);
  HttpReply attach(const RouteContext &context, const QString &kind);
  HttpReply detach(const RouteContext &context, const QString &kind);
  HttpReply receive(const HttpRequest &request);
  HttpReply serve(const HttpRequest &request) const;
  // The record's picture field and its JSON, or a refusal.
  std::optional<HttpReply> findTarget(Caller &caller, const QString &kind, const QString &id,
                                      QString **imageUrl);
  // The signed-in manager, the path's record id and that record's picture field, or a refusal.
  std::optional<HttpReply> openTarget(const RouteContext &context, const QString &kind,
                                      Caller *caller, QString *id, QString **imageUrl);
  Json recordJson(const Caller &caller, const QString &kind, const QString &id) const;

  // The store's address beside the API: the server's own origin.
  QString storageOrigin() const { return m_origin().toString(QUrl::RemovePath); }

  TableServiceAccess &m_access;
  std::function<QUrl()> m_origin;
  QHash<QString, PendingUpload> m_pending;  // by key
  QHash<QString, StoredObject> m_objects;   // by key
};
