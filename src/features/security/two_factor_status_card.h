#pragma once

#include <QWidget>

class SettingsRow;
class Translations;

// Whether two-factor sign-in is on, as one settings row with the explanation under it.
class TwoFactorStatusCard : public QWidget {
  Q_OBJECT
 public:
  // `offColour` is the palette's secondary text colour, which tints the icon while off.
  TwoFactorStatusCard(bool enabled, const QColor &offColour, const Translations &translations,
                      QWidget *parent = nullptr);

  bool enabled() const { return m_enabled; }
  SettingsRow *row() const { return m_row; }

 private:
  bool m_enabled;
  SettingsRow *m_row;
};
