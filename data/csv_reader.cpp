#include "data/csv_reader.h"

namespace zeb {

csv_file::csv_file(std::string bytes) : bytes_(std::make_unique<const std::string>(std::move(bytes)))
{
    std::string_view text = *bytes_;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::string_view> record;
    bool first = true;
    std::size_t i = 0;
    auto end_record = [&] {
        if (first) {
            header_ = std::move(record);
            first = false;
        } else if (record.size() == header_.size()) {
            rows_.push_back(std::move(record));
        } else if (!(record.size() == 1 && record[0].empty())) {  // an empty line is no record
            ++malformed_;
        }
        record = {};
        record.reserve(header_.size());
    };
    while (i < text.size()) {
        // One field.
        if (text[i] == '"') {
            std::size_t j = i + 1;
            bool doubled = false;
            for (;;) {
                const std::size_t quote = text.find('"', j);
                if (quote == std::string_view::npos) {
                    j = text.size();
                    break;
                }
                if (quote + 1 < text.size() && text[quote + 1] == '"') {
                    doubled = true;
                    j = quote + 2;
                    continue;
                }
                j = quote;
                break;
            }
            std::string_view field = text.substr(i + 1, j - (i + 1));
            if (doubled) {
                std::string plain;
                plain.reserve(field.size());
                for (std::size_t k = 0; k < field.size(); ++k) {
                    plain += field[k];
                    if (field[k] == '"' && k + 1 < field.size() && field[k + 1] == '"')
                        ++k;
                }
                field = undoubled_.emplace_back(std::move(plain));
            }
            record.push_back(field);
            i = j + 1;
            // Anything up to the separator after the closing quote is dropped.
            while (i < text.size() && text[i] != ',' && text[i] != '\n')
                ++i;
        } else {
            std::size_t j = i;
            while (j < text.size() && text[j] != ',' && text[j] != '\n')
                ++j;
            std::string_view field = text.substr(i, j - i);
            if (!field.empty() && field.back() == '\r' && (j == text.size() || text[j] == '\n'))
                field.remove_suffix(1);
            record.push_back(field);
            i = j;
        }
        if (i >= text.size()) {
            end_record();
            break;
        }
        if (text[i] == ',') {
            ++i;
            if (i == text.size()) {
                record.emplace_back();
                end_record();
            }
        } else {  // '\n'
            ++i;
            end_record();
        }
    }
}

int csv_file::column(std::string_view name) const
{
    for (std::size_t c = 0; c < header_.size(); ++c)
        if (header_[c] == name)
            return static_cast<int>(c);
    return -1;
}

}  // namespace zeb
