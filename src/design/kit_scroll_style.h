#pragma once

#include <QProxyStyle>

// The application's style with the kit's scroll bars: thin, without arrow buttons, a rounded
// thumb in the text colour of the kit context in force, over no groove.
class KitScrollStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                const QWidget *widget = nullptr,
                QStyleHintReturn *returnData = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                       const QWidget *widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                          QPainter *painter, const QWidget *widget = nullptr) const override;
};

// Puts the kit's scroll bars in place for the whole application (once; later calls do nothing).
void useKitScrollBars();
