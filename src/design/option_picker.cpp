/*
 * Lets the user choose one label from a list in an adaptive sheet and returns its index from a
 * coroutine. A tap goes from the row's tapped signal through OptionList::picked to
 * ModalSurface::close(), and the value given there becomes the result that pickOptionIndex() waits
 * for. An answer queued on the overlay layer is used first, and then no sheet is built.
 */
#include "design/option_picker.h"

#include "design/adaptive_sheet.h"
#include "design/divider_line.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

GlassStyle listStyle() {
  GlassStyle s;
  s.radius = tokens::radius::card;
  s.blur = tokens::blur::panel;
  s.tintOpacity = tokens::opacity::tint;
  s.shadow = true;
  return s;
}

}  // namespace

OptionRow::OptionRow(const QString &label, bool selected, QWidget *parent)
    : Pressable(parent), m_label(label), m_selected(selected) {
  setSemanticLabel(label);
  setFocusRadius(tokens::radius::card);
  setPressedScale(tokens::scale::row);
  setMinimumHeight(tokens::overlay::optionRow);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleSelected(selected);
}

// The width counts 16 px of padding on both sides, the check mark and an 8 px gap. The mark's room
// is included for unselected rows too, so selection does not change the hint.
QSize OptionRow::sizeHint() const {
  const QFontMetrics fm(theme().style(TextRole::bodyLarge).font);
  return {fm.horizontalAdvance(m_label) + 32 + tokens::overlay::optionCheck + 8,
          std::max(tokens::overlay::optionRow, fm.height() + 16)};
}

void OptionRow::paintContent(QPainter &p, const QRectF &area) {
  const TextStyle &style = theme().style(TextRole::bodyLarge);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  QRectF text = area.adjusted(16, 8, -16, -8);
  const int check = tokens::overlay::optionCheck;
  if (m_selected) {
    // The mark sits at the end of the reading direction: right normally, left in right-to-left.
    // The text area then gives up the mark's width and the gap on that side.
    const QRectF mark(rtl ? text.left() : text.right() - check, area.center().y() - check / 2.0,
                      check, check);
    const QPixmap pm = kit().icons().pixmap(QStringLiteral("check_rounded"), check,
                                            glass().accentText, devicePixelRatioF());
    // The pixmap is made for the screen's pixel ratio, so its full pixel rectangle is the source
    // and is fitted into the logical square.
    p.drawPixmap(mark, pm, QRectF(pm.rect()));
    (rtl ? text.setLeft(text.left() + check + 8) : text.setRight(text.right() - check - 8));
  }
  p.setFont(style.font);
  p.setPen(glass().text);
  // Elided only now, when the width left beside the mark is known.
  const QString shown = QFontMetrics(style.font).elidedText(m_label, Qt::ElideRight, int(text.width()));
  p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), shown);
}

OptionList::OptionList(const QStringList &labels, int selected, QWidget *parent)
    : GlassSurface(listStyle(), parent) {
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (int i = 0; i < labels.size(); ++i) {
    // Dividers go between rows: three labels get two.
    if (i > 0) column->addWidget(new DividerLine(16));
    auto *row = new OptionRow(labels[i], i == selected);
    // The index is captured by value, since each row must report its own position after the loop
    // has moved on.
    connect(row, &Pressable::tapped, this, [this, i] { emit picked(i); });
    column->addWidget(row);
    m_rows << row;
  }
  // The sheet moves the keyboard focus here first: to the current value when there is one.
  if (selected >= 0 && selected < m_rows.size()) setFocusProxy(m_rows[selected]);
  setChild(content);
}

QCoro::Task<std::optional<int>> pickOptionIndex(QWidget *context, QStringList labels,
                                                QString title, int selected) {
  // This test must come first, because OverlayLayer::of() needs a widget to find the window.
  if (!context) co_return std::nullopt;
  // A queued answer may itself be none, which stands for a dismissal; it is returned as it is and
  // does not open the sheet.
  if (auto answer = OverlayLayer::of(context).takePickAnswer()) co_return *answer;
  // A named builder: temporaries inside a co_await expression are not safe with this compiler.
  SheetBuilder builder = [labels, selected](ModalSurface &surface) {
        auto *list = new OptionList(labels, selected);
        // The guarded pointer turns null if the surface is deleted, so a late tap does nothing.
        QPointer<ModalSurface> target(&surface);
        QObject::connect(list, &OptionList::picked, list, [target](int index) {
          if (target) target->close(index);
        });
        return list;
      };
  const std::optional<QVariant> result = co_await showAdaptiveSheet(context, title, builder);
  // No value means dismissed. Otherwise the variant holds the index passed to close().
  if (!result) co_return std::nullopt;
  co_return result->toInt();
}

// The seam takes the title before the options, pickOptionIndex() the labels before the title. Its
// task is handed straight on.
QCoro::Task<std::optional<int>> KitOptionPicker::pick(QWidget *context, QString title,
                                                      QStringList options, int selected) {
  return pickOptionIndex(context, options, title, selected);
}
