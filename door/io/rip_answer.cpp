#include "door/io/rip_answer.h"

namespace door {

namespace {

constexpr uint8_t kEsc = 0x1b, kLf = 10;
// More digits than any screen has rows or columns: not a report.
constexpr size_t kReportDigitsMax = 4;

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// One byte that is not part of a position report.
void AnswerByte(RipReply& reply, uint8_t b) {
    std::string& kept = reply.kept;
    if (reply.answerEnded) return;  // drained
    if (b == kLf && !kept.empty()) {
        reply.answerEnded = true;
        return;
    }
    if (!KeptInRipAnswer(b)) return;
    kept += static_cast<char>(b);
    if (static_cast<int>(kept.size()) >= kRipAnswerKept) reply.answerEnded = true;
}

// Whether held + b can still become ESC [ digits ; digits R.
bool ReportGoesOn(std::string_view held, uint8_t b) {
    if (held.size() == 1) return b == '[';
    size_t semi = held.find(';');
    size_t digits = semi == std::string_view::npos ? held.size() - 2 : held.size() - semi - 1;
    if (IsDigit(b)) return digits < kReportDigitsMax;
    if (b == ';') return semi == std::string_view::npos && digits > 0;
    if (b == 'R') return semi != std::string_view::npos && digits > 0;
    return false;
}

}  // namespace

RipAnswer ReadRipAnswer(std::string_view kept) {
    RipAnswer answer;
    if (kept.substr(0, 3) != "RIP") return answer;
    answer.rip = true;
    constexpr std::string_view kName = "RIPSCRIP";
    if (kept.size() >= kName.size() + 2 && kept.substr(0, kName.size()) == kName &&
        IsDigit(static_cast<uint8_t>(kept[8])) && IsDigit(static_cast<uint8_t>(kept[9]))) {
        int version = (kept[8] - '0') * 10 + (kept[9] - '0');
        answer.version = version >= 2 ? '2' : '1';
        return answer;
    }
    answer.version = kept.find('2') != std::string_view::npos ? '2' : '1';
    return answer;
}

void FeedRipReply(RipReply& reply, uint8_t b) {
    reply.quietPolls = 0;
    if (!reply.held.empty()) {
        if (ReportGoesOn(reply.held, b)) {
            if (b != 'R') {
                reply.held += static_cast<char>(b);
                return;
            }
            reply.held.clear();
            reply.report = true;
            // The report follows whatever answer there was: that answer is whole.
            if (!reply.kept.empty()) reply.answerEnded = true;
            return;
        }
        // Not a report after all: its bytes were answer bytes.
        std::string held;
        held.swap(reply.held);
        for (char c : held) AnswerByte(reply, static_cast<uint8_t>(c));
    }
    if (b == kEsc) {
        reply.held.push_back(static_cast<char>(kEsc));  // held is empty here
        return;
    }
    AnswerByte(reply, b);
}

void QuietRipReplyPoll(RipReply& reply) { ++reply.quietPolls; }

bool RipReplyEnded(const RipReply& reply) {
    if (reply.answerEnded && reply.report) return true;
    return (reply.answerEnded || reply.report) && reply.quietPolls >= kRipReplyQuietPolls;
}

RipAnswer ReadRipReply(const RipReply& reply) {
    RipReply whole = reply;
    for (char c : reply.held) AnswerByte(whole, static_cast<uint8_t>(c));
    return ReadRipAnswer(whole.kept);
}

}  // namespace door
