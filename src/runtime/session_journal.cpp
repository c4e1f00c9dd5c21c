/*
 * Records the session's input and events in the platform's journal, timed from StartJournal.
 * JournalInput adds an entry and queues its index once per byte of the key; JournalRead takes one
 * index per byte read, which is how a read finds its key's entry and can mark it secret.
 */
#include "runtime/session_journal.h"

#include "runtime/embedding.h"

namespace velmora {
namespace {

SessionJournal& Writable() {
  return Platform().journal;
}

void Add(JournalEntry entry) {
  SessionJournal& journal = Writable();
  // The flag is set by the first entry refused, not by the last one that fits.
  if (journal.entries.size() >= SessionJournal::kMaxEntries) {
    journal.full = true;
    return;
  }
  journal.entries.push_back(std::move(entry));
}

}  // namespace

void StartJournal() {
  Host& host = ActiveHost();
  SessionJournal& journal = Writable();
  journal = SessionJournal{};
  journal.start_ms = host.SteadyMs();
  journal.start = host.Now();
}

std::int64_t JournalNowMs() {
  return ActiveHost().SteadyMs() - Journal().start_ms;
}

void JournalInput(const InputEvent& event) {
  const bool key = event.kind == InputEvent::Kind::kKey;
  Add({key ? JournalEntry::Kind::kKey : JournalEntry::Kind::kBreak,
       JournalNowMs(),
       event.key,
       false,
       {}});
  if (!key) return;
  // If the journal is not full, Add has just stored this key, so its entry is the last one.
  SessionJournal& journal = Writable();
  // Past the limit the queue's bytes are still counted, against no entry.
  const std::size_t entry = journal.full ? SessionJournal::kMaxEntries : journal.entries.size() - 1;
  journal.queued.push_back(entry);
  // A key of two bytes queues the same index twice, so reading either byte as a secret marks the
  // whole key.
  if (event.key.character == 0) journal.queued.push_back(entry);
}

void JournalRead(bool secret) {
  SessionJournal& journal = Writable();
  if (journal.queued.empty()) return;
  const std::size_t entry = journal.queued.front();
  journal.queued.pop_front();
  // The index kMaxEntries stands for a key that was not kept; it is never below the size, so
  // nothing is marked.
  if (secret && entry < journal.entries.size()) journal.entries[entry].secret = true;
}

void JournalShot(std::string_view name) {
  Add({JournalEntry::Kind::kShot, JournalNowMs(), {}, false, std::string(name)});
}

void JournalRecordingStarted() {
  Add({JournalEntry::Kind::kRecordingStarted, JournalNowMs(), {}, false, {}});
}

void JournalNote(std::string_view key, std::string_view value) {
  Writable().notes.emplace_back(key, value);
}

const SessionJournal& Journal() {
  return Platform().journal;
}

}  // namespace velmora
