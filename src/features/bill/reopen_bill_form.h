#pragma once

#include "design/kit_widget.h"

#include <QCoro/QCoroTask>

#include <functional>

class GlassButton;
class GlassTextField;
class QLabel;
class Translations;

// The reopen control of a closed bill: the first press asks for the reason, the second
// sends it.
class ReopenBillForm : public KitWidget {
  Q_OBJECT
 public:
  using Reopen = std::function<QCoro::Task<bool>(QString reason)>;

  ReopenBillForm(const Translations &translations, Reopen onReopen,
                 std::function<void()> onDone = {}, QWidget *parent = nullptr);

  bool isReasonShown() const { return m_reasonShown; }
  bool isBusy() const { return m_busy; }
  GlassButton *button() const { return m_button; }
  GlassTextField *reasonField() const { return m_reason; }

 private:
  void refresh();
  QCoro::Task<> submitReopen();

  Reopen m_onReopen;
  std::function<void()> m_onDone;
  bool m_reasonShown = false;
  bool m_busy = false;
  QWidget *m_fieldBlock;
  GlassTextField *m_reason;
  GlassButton *m_button;
};
