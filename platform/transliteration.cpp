#include "platform/transliteration.h"

#include "base/cp1252.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#error "transliteration: fill in a converter of the Windows API (WideCharToMultiByte with code page 1252, best fit)"
#else
#include <clocale>
#include <iconv.h>
#include <locale.h>
#endif

namespace zeb {
namespace {

// iconv's failure value.
const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

}  // namespace

cp1252_transliterator::cp1252_transliterator()
{
    // Transliteration follows the character type of the locale in use; the
    // UTF-8 variant of C has the tables, whatever the user's locale is.
    locale_ = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    const locale_t previous = locale_ ? ::uselocale(static_cast<locale_t>(locale_)) : static_cast<locale_t>(nullptr);
    const iconv_t converter = ::iconv_open("WINDOWS-1252//TRANSLIT", "UTF-8");
    converter_ = converter == no_converter ? nullptr : converter;
    if (locale_)
        ::uselocale(previous);
}

cp1252_transliterator::~cp1252_transliterator()
{
    if (converter_)
        ::iconv_close(static_cast<iconv_t>(converter_));
    if (locale_)
        ::freelocale(static_cast<locale_t>(locale_));
}

std::string cp1252_transliterator::operator()(std::string_view utf8)
{
    // Plain ASCII, most texts, is its own Windows-1252.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    if (!converter_)
        return utf8_to_cp1252(utf8);
    const locale_t previous = locale_ ? ::uselocale(static_cast<locale_t>(locale_)) : static_cast<locale_t>(nullptr);
    const auto converter = static_cast<iconv_t>(converter_);
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);  // a fresh start
    std::string input(utf8);
    char* in = input.data();
    std::size_t in_left = input.size();
    std::string buffer(input.size() * 4 + 16, '\0');
    char* to = buffer.data();
    std::size_t out_left = buffer.size();
    while (in_left > 0) {
        if (::iconv(converter, &in, &in_left, &to, &out_left) == static_cast<std::size_t>(-1)) {
            if (errno != EILSEQ && errno != EINVAL)
                break;
            // A byte that is no UTF-8 at all: a "?" for it.
            if (out_left == 0)
                break;
            *to++ = '?';
            --out_left;
            ++in;
            --in_left;
            ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    buffer.resize(buffer.size() - out_left);
    if (locale_)
        ::uselocale(previous);
    return buffer;
}

std::string utf8_to_cp1252_transliterated(std::string_view utf8)
{
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    cp1252_transliterator transliterate;
    return transliterate(utf8);
}

}  // namespace zeb
