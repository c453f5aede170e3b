// Key preview, the key handlers and the mouse handlers of the screen panel.
#include "app/main_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/connect_dialog.h"
#include "app/connect_state.h"
#include "app/copy_mode.h"
#include "app/log_file.h"
#include "app/paste_engine.h"
#include "app/ui_caps_lock.h"
#include "app/ui_copy_mode.h"
#include "input/key_events.h"
#include "terminal/text_cursor.h"

bool TForm1::FormKeyDown(QKeyEvent* event) { return KeyDownFromEvent(*event); }
bool TForm1::FormKeyPress(QKeyEvent* event) { return KeyPressFromEvent(*event); }

void TForm1::FormKeyUp(QKeyEvent* event) {
  switch (KeyUpFromEvent(*event)) {
    case TKeyAction::None:
      break;
    case TKeyAction::PopupMenuAtPointer:
      if (PopupMenu) PopupMenu->popup(QCursor::pos());
      break;
    case TKeyAction::Connect:
      Connect(nullptr);
      break;
    case TKeyAction::Disconnect:
      Disconnect();
      break;
    case TKeyAction::ToggleDoubleBuffering:
      // Qt's backing store buffers every widget's painting; the switch is
      // kept as the state the message reports.
      Panel1DoubleBuffered = !Panel1DoubleBuffered;
      ReportDoubleBuffering(Panel1DoubleBuffered);
      break;
    case TKeyAction::LeaveCopyMode:
      LeaveCopyMode(*this);
      break;
    case TKeyAction::ToggleLogAppend:
      ToggleLogAppend();
      break;
    case TKeyAction::PasteFromClipboard:
      MenuItem4A1and2Click(MenuItem4A1);
      break;
    case TKeyAction::CancelPaste:
      CancelPaste();
      break;
  }
}

// Mouse reporting is called from these four.
void TForm1::Panel1MouseDown(QMouseEvent*) {}
void TForm1::Panel1MouseUp(QMouseEvent*) {}
void TForm1::Panel1MouseMove(QMouseEvent*) {}
void TForm1::FormMouseWheel(QWheelEvent*) {}

void TForm1::GenericMouseClick() {}

bool TForm1::IsClickLabel(QObject* watched) const {
  if (watched == VTcursor) return true;
  for (int i = 1; i <= 8; ++i)
    if (watched == StatusLabels[i]) return true;
  return false;
}

bool TForm1::KeyPreview(QObject* watched, QKeyEvent* event) {
  // The application filter sees a key once for every widget it propagates
  // through; only its first receiver (the focus widget, else the window) counts.
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != this) return false;
  QWidget* first = QApplication::focusWidget();
  if (!first || first->window() != this) first = this;
  if (widget != first) return false;

  if (event->type() == QEvent::KeyRelease) {
    FormKeyUp(event);
    return false;
  }
  const QString text = event->text();
  if (!text.isEmpty())
    NoteTypedCharacter(text.at(0).unicode(), event->modifiers() & Qt::ShiftModifier);
  if (FormKeyDown(event)) return true;
  return FormKeyPress(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      KeyboardStateMayHaveChanged();  // Shift or Caps Lock, in any of our windows
      return KeyPreview(watched, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // a double click's second press
      KeyboardStateMayHaveChanged();  // held elsewhere, now clicked here
      if (watched == Panel1) {
        Panel1MouseDown(static_cast<QMouseEvent*>(event));
      } else if (IsClickLabel(watched) &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (event->type() == QEvent::MouseButtonDblClick) GenericMouseClick();
        return true;  // a click on a label or the cursor is not a screen click
      }
      break;
    case QEvent::MouseButtonRelease:
      if (watched == Panel1) {
        Panel1MouseUp(static_cast<QMouseEvent*>(event));
      } else if (IsClickLabel(watched) &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        GenericMouseClick();
        return true;
      }
      break;
    case QEvent::MouseMove:
      if (watched == Panel1) Panel1MouseMove(static_cast<QMouseEvent*>(event));
      break;
    default:
      break;
  }
  return false;
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  if (PopupMenu) PopupMenu->popup(event->globalPos());
}

void TForm1::wheelEvent(QWheelEvent* event) {
  if (CopyMode.On) return;  // the wheel sends nothing while the copy view is up
  FormMouseWheel(event);
}
