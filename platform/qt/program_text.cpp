/*
 * Tries UTF-8 first and falls back to Latin-1 when decoding leaves a replacement character: a lone
 * byte 0xE9 fails as UTF-8 and becomes é.
 */
#include "platform/qt/program_text.h"

#include <cstring>

namespace vx {

QString programText(const char* text, std::size_t size) {
    const QString utf8 = QString::fromUtf8(text, static_cast<qsizetype>(size));
    if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
    return QString::fromLatin1(text, static_cast<qsizetype>(size));
}

QString programText(const char* text) {
    return text != nullptr ? programText(text, std::strlen(text)) : QString();
}

}  // namespace vx
