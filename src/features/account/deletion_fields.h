#pragma once

#include "design/glass_text_field.h"
#include "features/security/security_error_banner.h"
#include "features/security/security_page_column.h"

class OneTimeCodeField;
class Translations;

// The column of both deletion pages, laid out as the security page's.
using DeletionPageBody = SecurityPageColumn;

// A failure under a deletion form, as on the security page.
class DeletionErrorBanner : public SecurityErrorBanner {
  Q_OBJECT
 public:
  using SecurityErrorBanner::SecurityErrorBanner;
};

// The current password of a deletion: obscured, and Enter moves on.
class DeletionPasswordField : public GlassTextField {
  Q_OBJECT
 public:
  explicit DeletionPasswordField(const Translations &translations, QWidget *parent = nullptr);
};

// The six-digit code of a deletion with its caption; it never submits by itself.
class DeletionCodeField : public QWidget {
  Q_OBJECT
 public:
  explicit DeletionCodeField(const Translations &translations, QWidget *parent = nullptr);

  OneTimeCodeField *field() const { return m_field; }

 private:
  OneTimeCodeField *m_field;
};
