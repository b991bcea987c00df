#include "idml/IDML_OffsetMap.h"

#include <algorithm>
#include <vector>

namespace IDML_OffsetMap {

namespace {

// Beyond this many inserted and deleted characters in one text the edit is
// taken as one block: the search would cost more than it could tell.
constexpr int kMaxEdits = 1000;
// Fewer characters kept in a row inside an edit are taken as replaced: a
// letter that happens to stay between replaced ones anchors nothing.
constexpr int kShortestKeptRun = 3;

// Drops kept runs shorter than kShortestKeptRun.
void DropShortRuns(std::vector<int>& match)
{
    std::size_t start = 0;
    while (start < match.size()) {
        if (match[start] < 0) {
            ++start;
            continue;
        }
        std::size_t end = start + 1;
        while (end < match.size() && match[end] == match[end - 1] + 1)
            ++end;
        if (end - start < static_cast<std::size_t>(kShortestKeptRun))
            for (std::size_t i = start; i < end; ++i)
                match[i] = -1;
        start = end;
    }
}

// For each character of a, the index of the character of b it stays as (a
// shortest edit script), or -1. Empty when the edit is too large to trace.
std::vector<int> MatchCharacters(const QChar* a, int na, const QChar* b, int nb)
{
    const int limit = std::min(na + nb, kMaxEdits);
    const int offset = limit + 1;
    std::vector<int> v(2 * static_cast<std::size_t>(limit) + 3, 0);
    std::vector<std::vector<int>> trace; // trace[d][k + d]: furthest x on diagonal k after d edits
    for (int d = 0; d <= limit; ++d) {
        for (int k = -d; k <= d; k += 2) {
            const bool down = k == -d || (k != d && v[k - 1 + offset] < v[k + 1 + offset]);
            int x = down ? v[k + 1 + offset] : v[k - 1 + offset] + 1;
            int y = x - k;
            while (x < na && y < nb && a[x] == b[y]) {
                ++x;
                ++y;
            }
            v[k + offset] = x;
        }
        trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
        const int end = v[na - nb + offset];
        if (std::abs(na - nb) > d || (na - nb + d) % 2 != 0 || end < na) continue;

        // Back from the end: the diagonal runs of each step are the kept characters.
        std::vector<int> match(static_cast<std::size_t>(na), -1);
        int x = na;
        int y = nb;
        for (int step = d; step >= 0; --step) {
            const int k = x - y;
            const auto at = [&](int row, int diagonal) { return trace[row][diagonal + row]; };
            int startX = 0;
            if (step > 0) {
                const bool down = k == -step || (k != step && at(step - 1, k - 1) < at(step - 1, k + 1));
                const int previousK = down ? k + 1 : k - 1;
                const int previousX = at(step - 1, previousK);
                startX = down ? previousX : previousX + 1;
                for (int i = 0; x - i > startX; ++i)
                    match[static_cast<std::size_t>(x - 1 - i)] = y - 1 - i;
                x = previousX;
                y = previousX - previousK;
            } else {
                for (int i = 0; x - i > 0; ++i)
                    match[static_cast<std::size_t>(x - 1 - i)] = y - 1 - i;
            }
        }
        return match;
    }
    return {};
}

} // namespace

QList<int32_t> Map(const QString& before, const QString& after, const QList<int32_t>& offsets)
{
    if (before == after) return offsets;
    const int n = static_cast<int>(before.size());
    const int m = static_cast<int>(after.size());
    int prefix = 0;
    while (prefix < n && prefix < m && before.at(prefix) == after.at(prefix))
        ++prefix;
    int suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix &&
           before.at(n - 1 - suffix) == after.at(m - 1 - suffix))
        ++suffix;
    const int na = n - prefix - suffix;
    const int nb = m - prefix - suffix;
    std::vector<int> match = MatchCharacters(before.constData() + prefix, na, after.constData() + prefix, nb);
    DropShortRuns(match);
    const auto matched = [&](int i) { return match.empty() ? -1 : match[static_cast<std::size_t>(i)]; };

    QList<int32_t> mapped;
    mapped.reserve(offsets.size());
    for (const int32_t offset : offsets) {
        const int q = std::clamp(static_cast<int>(offset), 0, n);
        if (q <= prefix) {
            mapped << q;
        } else if (q > n - suffix) {
            mapped << q + (m - n);
        } else {
            const int x = q - prefix; // 1 to na: the character before is in the edited middle
            int landed = 0;
            if (const int j = matched(x - 1); j >= 0) {
                landed = j + 1;
            } else if (x < na && matched(x) >= 0) {
                landed = matched(x);
            } else if (x == na && suffix > 0) {
                landed = nb; // the character after is the first of the unchanged end
            } else {
                // Inside replaced text: at the same share of the text that replaced it.
                int begin = x - 1;
                while (begin >= 0 && matched(begin) < 0)
                    --begin;
                int end = x;
                while (end < na && matched(end) < 0)
                    ++end;
                const int from = begin >= 0 ? matched(begin) + 1 : 0;
                const int to = end < na ? matched(end) : nb;
                ++begin;
                landed = from + static_cast<int>(
                                    (static_cast<int64_t>(x - begin) * (to - from) + (end - begin) / 2) /
                                    std::max(end - begin, 1));
            }
            mapped << prefix + landed;
        }
    }
    return mapped;
}

} // namespace IDML_OffsetMap
