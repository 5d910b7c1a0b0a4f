#include "features/menu/catalog_sections.h"

#include "design/page_side_insets.h"
#include "design/section_bar.h"
#include "features/menu/catalog_section_header.h"

#include <QVBoxLayout>

namespace {
constexpr int kSectionBodyBottom = 16;

// The body inset like the page, with room below it.
QWidget *insetSectionBody(QWidget *body) {
  auto *box = new QWidget;
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, kSectionBodyBottom);
  layout->setSpacing(0);
  keepPageSideInsets(box, layout);
  if (body) layout->addWidget(body);
  return box;
}
}  // namespace

SectionKey sectionKeyFor(SectionKeys &keys, const QString &id) {
  SectionKey &key = keys[id];
  if (!key) key = std::make_shared<SectionKeyAnchor>();
  return key;
}

QString catalogChipLabel(const QString &icon, const QString &title) {
  return icon.isEmpty() ? title : icon + QLatin1Char(' ') + title;
}

QList<QWidget *> buildCatalogSections(const std::function<SectionKey(const QString &)> &sectionKey,
                                      const QList<CatalogSection> &sections,
                                      std::function<void(const QString &)> onSectionTap,
                                      ProductImageCache *images) {
  QList<QWidget *> parts;
  if (sections.isEmpty()) return parts;
  QList<SectionEntry> entries;
  for (const CatalogSection &section : sections)
    entries.append(
        SectionEntry{std::nullopt, section.id, catalogChipLabel(section.icon, section.title)});
  parts << new StickySectionBar(
      entries,
      [sectionKey](const QString &id) -> QWidget * {
        const SectionKey key = sectionKey(id);
        return key ? key->header.data() : nullptr;
      },
      std::move(onSectionTap));
  for (const CatalogSection &section : sections) {
    auto *header = new CatalogSectionHeader(section, images);
    if (const SectionKey key = sectionKey(section.id)) key->header = header;
    parts << header << insetSectionBody(section.body ? section.body() : nullptr);
  }
  return parts;
}
