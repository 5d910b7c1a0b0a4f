#pragma once

#include <QHash>
#include <QLabel>
#include <QTextLayout>

#include <memory>
#include <optional>

// A word-wrapped plain-text label that shapes its text once per width: Qt's label measures
// and lays the text out again on every layout pass and every paint, which a long catalogue
// (and an emoji, decoded from the font's bitmap each time) pays for on each frame.
class WrappedLabel : public QLabel {
 public:
  explicit WrappedLabel(const QString &text, QWidget *parent = nullptr);

  int heightForWidth(int width) const override;
  // Measured from the text's one unwrapped line, not from Qt's label (which shapes anew).
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void forgetIfTextChanged() const;
  void forget() const;
  const QTextLayout &layoutFor(int width) const;
  // The text on one line: its width and height, shaped once per text and font.
  QSizeF naturalSize() const;
  int textHeightFor(int width) const;

  mutable QString m_measured;
  mutable QHash<int, int> m_heights;
  mutable std::unique_ptr<QTextLayout> m_layout;
  mutable int m_layoutWidth = -1;
  mutable double m_layoutHeight = 0;
  mutable std::optional<QSizeF> m_natural;
};
