#pragma once

#include "design/kit_widget.h"
#include "features/menu/catalog_sections.h"

class GlassIconButton;
class CatalogPicture;
class QLabel;

// A section's header row: the 40 × 40 picture or the emoji before the name, and the edit
// button when the section can be edited.
class CatalogSectionHeader : public KitWidget {
  Q_OBJECT
 public:
  CatalogSectionHeader(const CatalogSection &section, ProductImageCache *images,
                       QWidget *parent = nullptr);

  QString titleText() const;
  CatalogPicture *picture() const { return m_picture; }
  GlassIconButton *editButton() const { return m_edit; }

 protected:
  void kitChanged() override;

 private:
  QLabel *m_title;
  CatalogPicture *m_picture = nullptr;
  GlassIconButton *m_edit = nullptr;
};
