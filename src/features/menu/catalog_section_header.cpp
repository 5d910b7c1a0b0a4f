/*
 * Lays out a section's header row: an optional picture, the title and an optional edit button. The
 * title is not a widget: m_titleItem reserves its place in the layout, and paintEvent() draws
 * m_title into that item's geometry. A new font therefore goes through kitChanged(), which also
 * discards the sizes the layout has cached.
 */
#include "features/menu/catalog_section_header.h"

#include "design/app_theme.h"
#include "design/glass_icon_button.h"
#include "design/page_side_insets.h"
#include "features/menu/catalog_picture.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr int kHeaderPicture = 40;
constexpr double kHeaderPictureRadius = 12;
constexpr int kHeaderGap = 12;
constexpr int kHeaderVertical = 12;
constexpr int kHeaderEditSize = 40;
}  // namespace

namespace {
// The emoji stands in for a missing picture only.
QString headerTitle(const CatalogSection &section) {
  // The URL decides, not the loaded image: a section with a URL gets no emoji even while its
  // picture is still loading.
  return !section.icon.isEmpty() && !section.imageUrl
             ? section.icon + QStringLiteral("  ") + section.title
             : section.title;
}
}  // namespace

CatalogSectionHeader::CatalogSectionHeader(const CatalogSection &section, ProductImageCache *images,
                                           QWidget *parent)
    : KitWidget(parent), m_title(headerTitle(section)) {
  setAccessibleName(section.title);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, kHeaderVertical, 0, kHeaderVertical);
  row->setSpacing(0);
  keepPageSideInsets(this, row);
  if (section.imageUrl) {
    m_picture = new CatalogPicture(section.imageUrl, kHeaderPicture, kHeaderPictureRadius, images);
    row->addWidget(m_picture);
    row->addSpacing(kHeaderGap);
  }
  m_titleItem = new WrappedTextItem(m_title);
  row->addItem(m_titleItem);
  // The title, added last so far, takes all the spare width, which keeps the edit button at the
  // trailing edge.
  row->setStretch(row->count() - 1, 1);
  if (section.onEdit) {
    m_edit =
        new GlassIconButton(QStringLiteral("edit_outlined"),
                            section.editTooltip.value_or(section.title), nullptr, kHeaderEditSize);
    // The callback is copied into the lambda, since the section is only borrowed for the
    // constructor call.
    connect(m_edit, &Pressable::tapped, this, [onEdit = section.onEdit] { onEdit(); });
    row->addWidget(m_edit);
  }
  // Gives the title its first font, so it runs after the title item and the layout exist.
  kitChanged();
}

QString CatalogSectionHeader::titleText() const {
  return m_title.text();
}

void CatalogSectionHeader::paintEvent(QPaintEvent *) {
  if (!m_titleItem) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(glass().text);
  m_title.setPageDirection(layoutDirection());
  m_title.paint(painter, m_titleItem->geometry());
}

void CatalogSectionHeader::kitChanged() {
  m_title.setFont(theme().font(TextRole::titleLarge));
  if (m_titleItem) m_titleItem->invalidate();
  if (layout()) layout()->invalidate();
  updateGeometry();
  update();
}
