// What the process sets right at its start, before it opens anything.
//
// Standard streams: a program started with one of descriptors 0-2 closed
// (`lantkit >&-`, a careless cron line or service manager) would hand that
// number to the first file it opens, and its own output would then be written
// into that file: the text library or the options file. So each closed one is
// opened on /dev/null first.
//
// Write signals: a write into a pipe whose reader has gone (SIGPIPE) or past
// the file-size limit (SIGXFSZ) would end the process on the spot, the
// terminal left raw and a file half written. Ignored, the write fails
// instead: plain output stops quietly, a file write reaches the error trap as
// a full disk (61). Child programs start with every signal at its default.
#pragma once

namespace lk::platform {

void OpenClosedStandardStreams() noexcept;
void IgnoreWriteSignals() noexcept;

}  // namespace lk::platform
