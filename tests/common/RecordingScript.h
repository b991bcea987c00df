#pragma once

// A dialog script for the dialog service's test hooks (message and input
// dialogs alike): it keeps every request it is given in the list, under the
// lock, then answers as the answer function does. The answer is given outside
// the lock, so an answer that lets events run may meet the next dialog.

#include <mutex>
#include <utility>
#include <vector>

namespace qmtest {

template <class Request, class AnswerOf>
auto RecordingScript(std::vector<Request>& requests, std::mutex& lock, AnswerOf answerOf)
{
    return [&requests, &lock, answerOf = std::move(answerOf)](const Request& request) {
        {
            const std::lock_guard guard(lock);
            requests.push_back(request);
        }
        return answerOf(request);
    };
}

} // namespace qmtest
