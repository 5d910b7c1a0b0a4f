/*
 * Builds the splash page from nested layouts alone: an ambient background fills it without margins
 * and carries a plain widget whose layout keeps the logo centred at any size.
 */
#include "app/splash_page.h"

#include "design/ambient_background.h"
#include "design/logo_mark.h"

#include <QVBoxLayout>

SplashPage::SplashPage(QWidget *parent) : KitWidget(parent) {
  setObjectName(QStringLiteral("SplashRoute"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *ambient = new AmbientBackground;
  layout->addWidget(ambient);
  auto *centre = new QWidget;
  auto *centred = new QVBoxLayout(centre);
  centred->addWidget(new LogoMark(56), 0, Qt::AlignCenter);
  ambient->setChild(centre);
}
