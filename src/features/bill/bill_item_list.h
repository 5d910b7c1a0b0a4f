#pragma once

#include "design/glass_surface.h"
#include "models/bill.h"
#include "models/bill_item.h"

class Translations;

// The lines of a bill on one glass panel, dividers between them. What a line offers follows
// the rights given: a tap cancels, the "more" button adjusts; a ready line is served by
// anyone who sees it.
class BillItemList : public GlassSurface {
  Q_OBJECT
 public:
  BillItemList(const Translations &translations, const Bill &bill, bool canCancel,
               bool allowDiscount, bool allowComp, QWidget *parent = nullptr);

  // A line counts as comped when a comp adjustment names it; a line discount does not.
  static bool isComped(const Bill &bill, const QString &itemId);

 signals:
  void cancelRequested(const BillItem &item);
  void adjustRequested(const BillItem &item);
  void serveRequested(const BillItem &item);
};
