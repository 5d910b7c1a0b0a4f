/*
 * Lays out a card that lists what a deletion does, one line per row. The constructor keeps the
 * rows for later reading, builds a widget for each of them in list order and hands the finished
 * column to the glass surface.
 */
#include "features/account/deletion_info_card.h"

#include "design/kit_text.h"
#include "features/auth_screens/sign_in_icon.h"
#include "features/security/security_card_style.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kInfoRowIcon = 22;
constexpr int kInfoRowIconGap = 12;
constexpr int kInfoRowGap = 16;

QWidget *infoRowWidget(const DeletionInfoRow &row) {
  auto *widget = new QWidget;
  auto *line = new QHBoxLayout(widget);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(kInfoRowIconGap);
  // Copied because the lambda is kept by the icon and may run after `row` is gone. It works out a
  // readable shade from the palette it is given.
  const QColor colour = row.colour;
  line->addWidget(
      new SignInIcon(row.icon, kInfoRowIcon,
                     [colour](const GlassPalette &palette) { return palette.readable(colour); }),
      0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  // Under a title the body is smaller and secondary; without one it takes the medium style.
  if (row.title) {
    texts->addWidget(new KitText(*row.title, KitTextStyle::of(TextRole::titleSmall).lines(3)));
    texts->addWidget(
        new KitText(row.body, KitTextStyle::of(TextRole::bodySmall).secondary().lines(8)));
  } else {
    texts->addWidget(new KitText(row.body, KitTextStyle::of(TextRole::bodyMedium).lines(8)));
  }
  line->addLayout(texts, 1);
  return widget;
}
}  // namespace

DeletionInfoCard::DeletionInfoCard(QList<DeletionInfoRow> rows, QWidget *parent)
    : GlassSurface(securityCardStyle(), parent), m_rows(std::move(rows)) {
  setObjectName(QStringLiteral("deletionInfoCard"));
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kInfoRowGap);
  // Reads `m_rows`, since `rows` was moved from in the initialiser list.
  for (const DeletionInfoRow &row : m_rows) column->addWidget(infoRowWidget(row));
  setChild(content);
}
