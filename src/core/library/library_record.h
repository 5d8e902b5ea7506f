// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "document/capture_settings.h"
#include "library/ansi_names.h"
#include "library/archive_stream.h"
#include "library/library_file.h"

namespace quillon {

// One value of a library record: an int or a double member of the record, the
// document setting it mirrors, and the first file version that holds it. The
// fields of a record, in file order, describe its reading, writing, applying
// and taking alike.
template <class Record>
struct RecordField {
  int Record::*intValue = nullptr;
  int CaptureSettings::*intSetting = nullptr;
  double Record::*doubleValue = nullptr;
  double CaptureSettings::*doubleSetting = nullptr;
  int sinceVersion = 0;

  static constexpr RecordField Int(int Record::*value, int CaptureSettings::*setting,
                                   int since = 0) {
    return {value, setting, nullptr, nullptr, since};
  }
  static constexpr RecordField Real(double Record::*value, double CaptureSettings::*setting) {
    return {nullptr, nullptr, value, setting, 0};
  }
  size_t Bytes() const { return intValue ? 4 : 8; }
};

// The bytes of a record's values in a file of `version`.
template <class Record, size_t N>
size_t ValueBytes(const std::array<RecordField<Record>, N>& fields, int version) {
  size_t bytes = 0;
  for (const auto& f : fields)
    if (version >= f.sinceVersion) bytes += f.Bytes();
  return bytes;
}

// Reads one record: its name, then the values the version holds (the others stay 0).
template <class Record, size_t N>
bool ReadRecord(ArchiveReader& in, const std::array<RecordField<Record>, N>& fields, int version,
                Record& record) {
  if (!in.ReadString(record.name)) return false;
  for (const auto& f : fields) {
    if (version < f.sinceVersion) continue;
    if (f.intValue ? !in.ReadInt32(record.*f.intValue) : !in.ReadDouble(record.*f.doubleValue))
      return false;
  }
  return true;
}

template <class Record, size_t N>
void WriteRecord(ArchiveWriter& out, const std::array<RecordField<Record>, N>& fields,
                 const Record& record) {
  out.WriteString(record.name);
  for (const auto& f : fields) {
    if (f.intValue)
      out.WriteInt32(record.*f.intValue);
    else
      out.WriteDouble(record.*f.doubleValue);
  }
}

// Reads up to `count` records; the ones read before any damage are kept and
// the damage is reported once, naming the file. A count is not trusted for
// memory beyond what the remaining bytes could hold.
template <class Record, size_t N>
void ReadRecords(ArchiveReader& in, const std::array<RecordField<Record>, N>& fields, int version,
                 int count, const std::string& path, std::vector<Record>& records,
                 LibraryLoadStatus& status) {
  if (count <= 0) return;
  const size_t plausible = in.remaining() / MinRecordBytes(ValueBytes(fields, version));
  records.reserve(std::min(static_cast<size_t>(count), plausible));
  for (int i = 0; i < count; ++i) {
    Record record;
    if (!ReadRecord(in, fields, version, record)) {
      status.message = DamagedLibraryMessage(path, records.size());
      return;
    }
    records.push_back(std::move(record));
  }
}

// Reads the record count, then the records; a file too short for the count is
// damaged with nothing kept.
template <class Record, size_t N>
void ReadCountedRecords(ArchiveReader& in, const std::array<RecordField<Record>, N>& fields,
                        int version, const std::string& path, std::vector<Record>& records,
                        LibraryLoadStatus& status) {
  int count = 0;
  if (!in.ReadInt32(count)) {
    status.message = DamagedLibraryMessage(path, 0);
    return;
  }
  ReadRecords(in, fields, version, count, path, records, status);
}

// Writes the record count, then the records.
template <class Record, size_t N>
void WriteCountedRecords(ArchiveWriter& out, const std::array<RecordField<Record>, N>& fields,
                         std::span<const Record> records) {
  out.WriteInt32(static_cast<int>(records.size()));
  for (const Record& r : records) WriteRecord(out, fields, r);
}

// Reads the whole file and parses it; a file that cannot be opened loads
// nothing and says nothing, as on a first run; one refused unread says why.
template <class Load>
Load LoadLibraryWith(const std::string& path,
                     Load (*parse)(std::span<const uint8_t>, const std::string&)) {
  std::string message;
  auto bytes = ReadLibraryFile(path, message);
  if (bytes) return parse(*bytes, path);
  Load load;
  load.opened = load.refused = !message.empty();
  load.message = std::move(message);
  return load;
}

// Changes a library file under its lock, so that changes from any process (the
// window, the command line) never interleave: reads the latest file (the saved
// copy at `savePath`, or `readPath` while there is none), lets `change` edit
// the load (false leaves the file as it is) and writes the records to
// `savePath`. The message on failure (naming the file), nothing otherwise.
template <class Load, class Record>
std::optional<std::string> ChangeLibraryWith(
    const std::string& readPath, const std::string& savePath,
    Load (*parse)(std::span<const uint8_t>, const std::string&),
    std::vector<uint8_t> (*bytes)(std::span<const Record>), std::vector<Record> Load::*records,
    const std::function<bool(Load&)>& change) {
  std::string message;
  const std::optional<FileLock> lock = LockLibraryFile(savePath, message);
  if (!lock) return message;
  std::error_code ec;
  Load load = LoadLibraryWith(std::filesystem::exists(savePath, ec) ? savePath : readPath, parse);
  if (!change(load)) return std::nullopt;
  return WriteLockedLibraryFile(savePath, bytes(load.*records));
}

// Replays `edits` on a library file as ChangeLibraryWith changes it.
// `known` is the editor's own copy of the records before the edits: it stands
// for the file when there is none (not yet made, or removed meanwhile).
// `written` gets the records written. A file refused unread is left alone,
// and its message returned.
template <class Load, class Record>
std::optional<std::string> EditLibraryWith(
    const std::string& readPath, const std::string& savePath,
    Load (*parse)(std::span<const uint8_t>, const std::string&),
    std::vector<uint8_t> (*bytes)(std::span<const Record>), std::vector<Record> Load::*records,
    const std::vector<Record>& known, std::span<const LibraryEdit<Record>> edits,
    std::vector<Record>& written) {
  std::optional<std::string> refusal;
  const std::function<bool(Load&)> change = [&](Load& load) {
    if (load.refused) {
      refusal = load.message;
      return false;
    }
    if (!load.opened) load.*records = known;
    for (const LibraryEdit<Record>& edit : edits) {
      std::vector<Record>& list = load.*records;
      if (edit.add) {
        list.push_back(edit.record);
      } else if (auto found = std::find(list.begin(), list.end(), edit.record);
                 found != list.end()) {
        list.erase(found);  // none when another program deleted it already
      }
    }
    written = load.*records;
    return true;
  };
  auto error = ChangeLibraryWith(readPath, savePath, parse, bytes, records, change);
  return error ? error : refusal;
}

template <class Record, size_t N>
void ApplyFields(const std::array<RecordField<Record>, N>& fields, const Record& record,
                 CaptureSettings& settings) {
  for (const auto& f : fields) {
    if (f.intValue)
      settings.*f.intSetting = record.*f.intValue;
    else
      settings.*f.doubleSetting = record.*f.doubleValue;
  }
}

template <class Record, size_t N>
Record TakeFields(const std::array<RecordField<Record>, N>& fields,
                  const CaptureSettings& settings, std::string storedName) {
  Record record;
  record.name = std::move(storedName);
  for (const auto& f : fields) {
    if (f.intValue)
      record.*f.intValue = settings.*f.intSetting;
    else
      record.*f.doubleValue = settings.*f.doubleSetting;
  }
  return record;
}

// The settings table's row of each field, found by the member it mirrors.
template <class Record, size_t N>
std::array<const SettingDef*, N> SettingRowsOf(const std::array<RecordField<Record>, N>& fields) {
  std::array<const SettingDef*, N> rows{};
  for (size_t i = 0; i < N; ++i) {
    for (const SettingDef& d : SettingsTable()) {
      const auto* intMember = std::get_if<int CaptureSettings::*>(&d.member);
      const auto* doubleMember = std::get_if<double CaptureSettings::*>(&d.member);
      if ((fields[i].intValue && intMember && *intMember == fields[i].intSetting) ||
          (fields[i].doubleValue && doubleMember && *doubleMember == fields[i].doubleSetting)) {
        rows[i] = &d;
        break;
      }
    }
  }
  return rows;
}

template <class Record>
const Record* FindByName(std::span<const Record> records, const std::string& utf8Name) {
  for (const Record& r : records)
    if (AnsiNameToUtf8(r.name) == utf8Name) return &r;
  return nullptr;
}

}  // namespace quillon
