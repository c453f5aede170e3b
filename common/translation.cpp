/*
 * Fetches a text from Qt's installed translators as UTF-8 and puts arguments in place of a
 * pattern's numbered markers.
 */
#include "common/translation.h"

#include <QCoreApplication>
#include <vector>

std::string TText::translate(const char* context, const char* text) {
  return QCoreApplication::translate(context, text).toStdString();
}

std::string Filled(const std::string& pattern, std::initializer_list<std::string> args) {
  const std::vector<std::string> pieces(args);
  std::string out;
  out.reserve(pattern.size() + 32);
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const size_t n = size_t(pattern[i + 1] - '1');
      // A marker without an argument stays as written: with one argument, "%1 of %2" keeps its
      // "%2".
      if (n < pieces.size()) {
        out += pieces[n];
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}
