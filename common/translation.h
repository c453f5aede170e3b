#pragma once
// Texts the user reads, in the language of the translators the program has
// installed; without one (the C locale, English, tests) the text itself,
// byte for byte. Texts a device or a file relies on never pass through here.
//
// lupdate reads TText::translate("Context", "text") as it reads
// QCoreApplication::translate, so every call names its context and text as
// string literals; tables mark theirs with QT_TRANSLATE_NOOP and translate
// them where they are shown.
#include <QtGlobal>  // QT_TRANSLATE_NOOP
#include <initializer_list>
#include <string>

struct TText {
  static std::string translate(const char* context, const char* text);
};

// The pattern with %1 … %9 replaced by the arguments in one pass (so an
// argument that itself holds "%2" stays as it is): a text built from pieces
// is one translated pattern, whose pieces a translator may reorder.
std::string Filled(const std::string& pattern, std::initializer_list<std::string> args);
