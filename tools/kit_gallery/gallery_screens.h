#pragma once

#include "design/app_theme.h"
#include "design/glass_quality.h"

#include <QString>
#include <QWidget>

#include <memory>

// A top-level window showing one screen of the kit with sample data.
struct GalleryOptions {
  // controls, surfaces, ambient, scaffold, toast, sheet, dialog or blocks.
  QString screen = QStringLiteral("controls");
  Brightness brightness = Brightness::light;
  GlassQuality quality = GlassQuality::full;
  QSize size{1280, 820};
};

// The window, sized and with its own kit context; nullptr for an unknown screen.
std::unique_ptr<QWidget> buildGalleryWindow(const GalleryOptions &options);
// Once the window shows: opens the overlays of the screen.
void finishGalleryWindow(QWidget *window, const GalleryOptions &options);
