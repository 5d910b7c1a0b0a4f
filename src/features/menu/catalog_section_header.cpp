#include "features/menu/catalog_section_header.h"

#include "design/app_theme.h"
#include "design/glass_icon_button.h"
#include "design/page_side_insets.h"
#include "features/menu/catalog_picture.h"
#include "features/menu/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kHeaderPicture = 40;
constexpr double kHeaderPictureRadius = 12;
constexpr int kHeaderGap = 12;
constexpr int kHeaderVertical = 12;
constexpr int kHeaderEditSize = 40;
}  // namespace

CatalogSectionHeader::CatalogSectionHeader(const CatalogSection &section, ProductImageCache *images,
                                           QWidget *parent)
    : KitWidget(parent) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, kHeaderVertical, 0, kHeaderVertical);
  row->setSpacing(0);
  keepPageSideInsets(this, row);
  if (section.imageUrl) {
    m_picture = new CatalogPicture(section.imageUrl, kHeaderPicture, kHeaderPictureRadius, images);
    row->addWidget(m_picture);
    row->addSpacing(kHeaderGap);
  }
  // The emoji stands in for a missing picture only.
  const QString title = !section.icon.isEmpty() && !section.imageUrl
                            ? section.icon + QStringLiteral("  ") + section.title
                            : section.title;
  m_title = new WrappedLabel(title);
  m_title->setAccessibleName(section.title);
  row->addWidget(m_title, 1);
  if (section.onEdit) {
    m_edit =
        new GlassIconButton(QStringLiteral("edit_outlined"),
                            section.editTooltip.value_or(section.title), nullptr, kHeaderEditSize);
    connect(m_edit, &Pressable::tapped, this, [onEdit = section.onEdit] { onEdit(); });
    row->addWidget(m_edit);
  }
  kitChanged();
}

QString CatalogSectionHeader::titleText() const {
  return m_title->text();
}

void CatalogSectionHeader::kitChanged() {
  m_title->setFont(theme().font(TextRole::titleLarge));
  QPalette palette = m_title->palette();
  palette.setColor(QPalette::WindowText, glass().text);
  m_title->setPalette(palette);
  update();
}
