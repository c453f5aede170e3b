// Key preview, the key handlers and the mouse handlers of the screen panel.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/connect_state.h"
#include "app/copy_mode.h"
#include "app/log_file.h"
#include "app/paste_engine.h"
#include "bell/bell_volume.h"
#include "input/key_events.h"
#include "input/mouse.h"
#include "link/serial_port.h"
#include "terminal/text_cursor.h"
#include "ui/connect_dialog.h"
#include "ui/main_window.h"
#include "ui/ui_caps_lock.h"
#include "ui/ui_copy_mode.h"

// While a file transfer runs the engine alone talks to the device: typed
// keys and the function keys' sequences would break its packets. The
// hotkeys with Ctrl or Alt still act.
bool TForm1::FormKeyDown(QKeyEvent* event) {
  if (Transfer.Running()) return true;
  return KeyDownFromEvent(*event);
}
bool TForm1::FormKeyPress(QKeyEvent* event) {
  if (Transfer.Running()) return true;
  return KeyPressFromEvent(*event, EnterSends);
}

void TForm1::FormKeyUp(QKeyEvent* event) {
  if (Transfer.Running() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return;
  const TKeyAction action = KeyUpFromEvent(*event);
  switch (action) {
    case TKeyAction::None: break;
    case TKeyAction::PopupMenuAtPointer:
      if (PopupMenu) PopupMenu->popup(QCursor::pos());
      break;
    case TKeyAction::Connect:
      // While waiting for a device (one that went away, a new one, or a
      // network port's connect) the hotkey ends the waiting.
      if (AutoReconnect.Waiting() || NewDeviceWait.Waiting() || PortConnecting()) {
        DisconnectLink();
        break;
      }
      Connect(nullptr);
      StoreChosenLine();
      SyncPortNotifier();
      break;
    case TKeyAction::Disconnect: DisconnectLink(); break;
    case TKeyAction::ToggleDoubleBuffering:
      // Qt's backing store buffers every widget's painting; the switch is
      // kept as the state the message reports.
      Panel1DoubleBuffered = !Panel1DoubleBuffered;
      ReportDoubleBuffering(Panel1DoubleBuffered);
      break;
    case TKeyAction::LeaveCopyMode: LeaveCopyMode(*this); break;
    case TKeyAction::ToggleLogAppend: ToggleLogAppend(); break;
    case TKeyAction::PasteFromClipboard: MenuItem4A1and2Click(MenuItem4A1); break;
    case TKeyAction::CancelPaste: CancelPaste(); break;
    case TKeyAction::BellVolumeDown: ShowVolumePanel(BellVolumeDown()); break;
    case TKeyAction::BellVolumeUp: ShowVolumePanel(BellVolumeUp()); break;
    case TKeyAction::KeysAndAbout: KeysAndAboutClick(); break;
    case TKeyAction::OpenSendLine: OpenSendLine(); break;
    case TKeyAction::OpenTrafficMonitor: OpenTrafficMonitor(); break;
    // After the key handler: a dialog or window opened inside it would run
    // its own event loop there.
    case TKeyAction::ShowHistoryView:
      QMetaObject::invokeMethod(this, &TForm1::ShowHistoryView, Qt::QueuedConnection);
      break;
    case TKeyAction::SaveScreenPicture:
      QMetaObject::invokeMethod(this, &TForm1::SaveScreenPictureAs, Qt::QueuedConnection);
      break;
    case TKeyAction::CopyScreenPicture:
      QMetaObject::invokeMethod(this, &TForm1::CopyScreenPicture, Qt::QueuedConnection);
      break;
    case TKeyAction::SendFile:
      QMetaObject::invokeMethod(this, &TForm1::SendFileClick, Qt::QueuedConnection);
      break;
    case TKeyAction::ReceiveFile:
      QMetaObject::invokeMethod(this, &TForm1::ReceiveFileClick, Qt::QueuedConnection);
      break;
    default:
      if (const int n = MacroNumber(action)) SendMacro(n);
      break;
  }
}

namespace {

TMouseButton ButtonOf(const QMouseEvent* event) {
  switch (event->button()) {
    case Qt::LeftButton: return TMouseButton::Left;
    case Qt::RightButton: return TMouseButton::Right;
    case Qt::MiddleButton: return TMouseButton::Middle;
    default: return TMouseButton::Other;
  }
}

TMouseSender SenderKind(const TForm1& form, const QObject* sender) {
  if (sender == form.Panel1) return TMouseSender::Panel1;
  if (sender == form.VTcursor) return TMouseSender::VTcursor;
  return TMouseSender::Other;
}

}  // namespace

void TForm1::Panel1MouseDown(QObject* sender, QMouseEvent* event) {
  const QPointF p = event->position();
  MouseDownAt(SenderKind(*this, sender), sender->objectName().toStdString(), ButtonOf(event),
              ShiftStateOf(event->modifiers()), p.x(), p.y());
}

void TForm1::Panel1MouseUp(QObject* sender, QMouseEvent* event) {
  const QPointF p = event->position();
  MouseUpAt(SenderKind(*this, sender), sender->objectName().toStdString(), ButtonOf(event),
            ShiftStateOf(event->modifiers()), p.x(), p.y());
}

void TForm1::Panel1MouseMove(QObject* sender, QMouseEvent* event) {
  const QPointF p = event->position();
  MouseMoveAt(SenderKind(*this, sender), sender->objectName().toStdString(), p.x(), p.y());
}

bool TForm1::FormMouseWheel(QWheelEvent* event) {
  if (CopyMode.On) return false;
  // X11 hands a wheel turned with Alt held over as a horizontal one.
  const QPoint angle = event->angleDelta();
  int delta = angle.y();
  if (delta == 0 && (event->modifiers() & Qt::AltModifier)) delta = angle.x();
  return MouseWheelTurned(ShiftStateOf(event->modifiers()), delta);
}

void TForm1::GenericMouseClick() {}

void TForm1::ShowVolumePanel(const std::string& caption) {
  // Centred by the panel's size before the new caption.
  Panel2->move((Panel1->width() - Panel2->width()) / 2, (Panel1->height() - Panel2->height()) / 2);
  Label9->setText(QString::fromStdString(caption).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  Panel2->adjustSize();
  Panel2->show();
  Panel2->raise();
}

bool TForm1::IsClickLabel(QObject* watched) const {
  if (watched == VTcursor) return true;
  for (int i = 1; i <= 8; ++i)
    if (watched == StatusLabels[i]) return true;
  return false;
}

namespace {
// The application filter sees a key once for every widget it propagates
// through; only its first receiver (the focus widget, else the window) counts.
bool FirstKeyReceiver(QObject* watched) {
  if (!watched->isWidgetType()) return false;
  QWidget* window = static_cast<QWidget*>(watched)->window();
  QWidget* first = QApplication::focusWidget();
  if (!first || first->window() != window) first = window;
  return watched == first;
}
}  // namespace

bool TForm1::KeyPreview(QObject* watched, QKeyEvent* event) {
  if (!FirstKeyReceiver(watched) || static_cast<QWidget*>(watched)->window() != this) return false;

  if (event->type() == QEvent::KeyRelease) {
    FormKeyUp(event);
    return false;
  }
  if (FormKeyDown(event)) return true;
  return FormKeyPress(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // Shift or Caps Lock, in any of our windows.
      KeyboardStateMayHaveChangedBy(*static_cast<QKeyEvent*>(event));
      if (FirstKeyReceiver(watched))
        NoteKeyForLocks(*static_cast<QKeyEvent*>(event), NativeLockBitAvailable());
      return KeyPreview(watched, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // a double click's second press
      KeyboardStateMayHaveChanged();   // held elsewhere, now clicked here
      if (watched == Panel1) {
        Panel1MouseDown(watched, static_cast<QMouseEvent*>(event));
      } else if (watched == VTcursor) {
        // The cursor covers a screen cell: its presses are the panel's, and
        // are not passed on to the panel a second time.
        Panel1MouseDown(watched, static_cast<QMouseEvent*>(event));
        if (event->type() == QEvent::MouseButtonDblClick) GenericMouseClick();
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
      } else if (IsClickLabel(watched) &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (event->type() == QEvent::MouseButtonDblClick) GenericMouseClick();
        return true;  // a click on a label or the cursor is not a screen click
      }
      break;
    case QEvent::MouseButtonRelease:
      if (watched == Panel1) {
        Panel1MouseUp(watched, static_cast<QMouseEvent*>(event));
      } else if (watched == VTcursor) {
        Panel1MouseUp(watched, static_cast<QMouseEvent*>(event));
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        GenericMouseClick();
        return true;
      } else if (IsClickLabel(watched) &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        GenericMouseClick();
        return true;
      }
      break;
    case QEvent::MouseMove:
      if (watched == Panel1) Panel1MouseMove(watched, static_cast<QMouseEvent*>(event));
      if (watched == VTcursor) {
        Panel1MouseMove(watched, static_cast<QMouseEvent*>(event));
        return true;
      }
      break;
    default: break;
  }
  return false;
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  if (PopupMenu) PopupMenu->popup(event->globalPos());
}

void TForm1::wheelEvent(QWheelEvent* event) { event->setAccepted(FormMouseWheel(event)); }
