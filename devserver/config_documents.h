#pragma once

#include "route_table.h"
#include "server_module.h"

#include <QMap>

// The remote configuration, the text overrides per language and the update feed; their
// bodies can be replaced by tests.
class ConfigDocuments : public ServerModule {
 public:
  struct AppcastItem {
    QString version = QStringLiteral("0.1.0");
    QString notesUrl = QStringLiteral("https://zelpo.example/releases/0.1.0");
    QString downloadUrl = QStringLiteral("https://zelpo.example/download/zelpo-0.1.0.exe");
    qint64 length = 0;
  };

  ConfigDocuments();
  void addRoutes(RouteTable &routes) override;
  void reset() override;

  static Json defaultConfig();

  const Json &config() const { return m_config; }
  void setConfig(Json document) { m_config = std::move(document); }
  // The "items" of a language; a language without its own items answers {}.
  void setTranslations(const QString &code, Json items);
  void setAppcast(const AppcastItem &item);
  // The whole feed as given, for tests of a malformed one.
  void setAppcastXml(const QByteArray &xml) { m_appcast = xml; }
  QByteArray appcastXml() const { return m_appcast; }

  static QByteArray appcastFor(const AppcastItem &item);

 private:
  Json m_config;
  QMap<QString, Json> m_translations;
  QByteArray m_appcast;
};
