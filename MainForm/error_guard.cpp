// The default error box: catch at the handler's edge, show the text, go on.
#include "MainForm/error_guard.h"

#include <stdexcept>

#include "MainForm/main_form_texts.h"

namespace mainform {

QString ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return Text(kUnknownError);
  }
}

void RunGuarded(const MessageBoxFn& showError, const std::function<void()>& work) noexcept {
  try {
    work();
  } catch (...) {
    try {
      if (showError) showError(ErrorText(std::current_exception()));
    } catch (...) {
    }
  }
}

}  // namespace mainform
