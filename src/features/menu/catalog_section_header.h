#pragma once

#include "design/kit_widget.h"
#include "features/menu/catalog_sections.h"
#include "features/menu/wrapped_text.h"

class GlassIconButton;
class CatalogPicture;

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
  void paintEvent(QPaintEvent *event) override;
  void kitChanged() override;

 private:
  // The name is painted here, not by a label of its own: a catalogue has a header per category.
  WrappedText m_title;
  WrappedTextItem *m_titleItem = nullptr;
  CatalogPicture *m_picture = nullptr;
  GlassIconButton *m_edit = nullptr;
};
