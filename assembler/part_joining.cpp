// A part's reading of its commands, and the joining of the parts read
// side by side, in order, into the model of the whole source.
#include "assembler/part_parser.h"

#include <algorithm>
#include <iterator>

namespace zeb::scasm {

void parser::look_for_nul(std::size_t to)
{
    to = std::min({to, part_.stop, lexer_.text().size()});
    if (!part_.looks_for_nul || holds_nul_ || to <= nul_checked_)
        return;
    const std::string_view share = lexer_.text().substr(nul_checked_, to - nul_checked_);
    nul_checked_ = to;
    holds_nul_ = share.find('\0') != std::string_view::npos;
    if (holds_nul_ && part_.given_up)
        part_.given_up->store(true, std::memory_order_relaxed);
}

void parser::read_commands()
{
    constexpr std::size_t progress_step = 256 << 10;
    // The part before may look at this part's first byte, to see where its
    // own last command ends: that byte is not given back.
    std::size_t reported = part_.continuing ? part_.begin + 1 : part_.begin;
    // Each part looks for NUL bytes in its own share while the bytes are
    // fresh, a step ahead of the reading, so that the share is never in
    // memory whole; the one pass looks at the whole source first.
    nul_checked_ = part_.begin;
    look_for_nul(part_.begin + progress_step);
    command c;
    while (!too_many_errors_ && !holds_nul_ && !(part_.given_up && part_.given_up->load(std::memory_order_relaxed))
           && lexer_.next_command(c)) {
        handle(c);
        if (part_.given_up && !result_.errors.empty())
            part_.given_up->store(true, std::memory_order_relaxed);
        const std::size_t at = lexer_.position();
        if (at + progress_step / 2 > nul_checked_)
            look_for_nul(at + progress_step);
        // Nothing before the line being read is looked at again.
        if (progress_ && at - reported >= progress_step) {
            const std::size_t line_start = lexer_.text().rfind('\n', at == 0 ? 0 : at - 1);
            const std::size_t done = std::min(line_start == std::string_view::npos ? 0 : line_start, part_.stop);
            if (done > reported) {
                progress_(reported, done);
                reported = done;
            }
        }
    }
    end_ = lexer_.position();
    if (!part_.given_up || !part_.given_up->load(std::memory_order_relaxed))
        look_for_nul(std::string_view::npos);
    // The rest of the share, once looked at, is not read again either: a
    // source cut into many parts would otherwise keep the end of each.
    const std::size_t done = std::min(end_, part_.stop);
    if (progress_ && done > reported && (!part_.looks_for_nul || nul_checked_ >= done))
        progress_(reported, done);
}

bool parser::join(parser& next, std::size_t entries_to_come)
{
    // One pass would have read on from where this part ended, with no error
    // and no block open but the name list that the next part continues,
    // into the next part's first command. (A first part without Header is
    // an error that finish() finds.)
    if (!result_.errors.empty() || !next.result_.errors.empty() || too_many_errors_ || next.too_many_errors_
        || holds_nul_ || next.holds_nul_ || open_container_ || open_list_.has_value() != next.part_.in_name_list
        || end_ != next.part_.begin)
        return false;
    container_numbers_.merge(next.container_numbers_);
    if (!next.container_numbers_.empty())
        return false;  // a container number that both parts give
    bgl_model& model = result_.model;
    bgl_model& more = next.result_.model;
    const std::size_t containers_before = model.containers.size();
    model.containers.insert(model.containers.end(), std::make_move_iterator(more.containers.begin()),
                            std::make_move_iterator(more.containers.end()));
    auto lists = more.name_lists.begin();
    if (next.part_.in_name_list) {
        // The entries the next part read before its first EndNL close the list left open here.
        std::vector<scasm::name_entry>& entries = model.name_lists[*open_list_].entries;
        std::vector<scasm::name_entry>& carried = lists->entries;
        entries.reserve(entries.size() + entries_to_come);
        entries.insert(entries.end(), std::make_move_iterator(carried.begin()), std::make_move_iterator(carried.end()));
        ++lists;
    }
    const std::size_t lists_before = model.name_lists.size();
    std::move(lists, more.name_lists.end(), std::back_inserter(model.name_lists));
    // What a later command sets stands in place of what an earlier one set.
    if (more.copyright)
        model.copyright = std::move(more.copyright);
    if (more.id)
        model.id = more.id;
    if (next.words_given_) {
        model.words = more.words;
        words_given_ = true;
    }
    if (next.fixed_bounds_)
        fixed_bounds_ = next.fixed_bounds_;
    airport_references_.insert(airport_references_.end(), next.airport_references_.begin(),
                               next.airport_references_.end());
    position_lats_.take(next.position_lats_);
    position_lons_.take(next.position_lons_);
    if (next.open_container_) {
        open_container_ = containers_before + *next.open_container_;
        open_container_line_ = next.open_container_line_;
    }
    const std::size_t first_new_list = next.part_.in_name_list ? 1 : 0;
    if (!next.open_list_) {
        open_list_.reset();
    } else if (*next.open_list_ >= first_new_list) {
        open_list_ = lists_before + *next.open_list_ - first_new_list;
        open_list_line_ = next.open_list_line_;
    }  // else the list left open here is open still
    end_ = next.end_;
    return true;
}

}  // namespace zeb::scasm
