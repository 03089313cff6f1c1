// The size of an ELF file as its own headers describe it. Every field is read
// through bounds checks: a truncated or corrupt file is a Failure, never a
// read past what the file holds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/executable.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/posix_io.h"

namespace tally {
namespace {

// Sections of these two types occupy no bytes in the file, so their offset and size must not count
// towards its end.
constexpr std::uint32_t kShtNull = 0;
constexpr std::uint32_t kShtNobits = 8;
constexpr std::uint16_t kPnXnum = 0xffff;

// Owns the descriptor: the destructor closes it on each return and throw of ElfImageSize. A copy
// would close it a second time, so pass it by reference.
struct ElfReader {
  int fd = -1;
  std::uint64_t fileSize = 0;
  bool wide = false;       // ELF64
  bool bigEndian = false;  // ELFDATA2MSB
  std::string path;

  ~ElfReader() {
    if (fd >= 0) ::close(fd);
  }

  [[noreturn]] void corrupt(const char* why) const {
    throw Failure(code::BadFileMode, path + ": not an ELF image (" + why + ")");
  }

  // Reads exactly size bytes at offset, or fails as a corrupt image.
  void read(std::uint64_t offset, void* buffer, std::size_t size) const {
    // Written as a subtraction because offset + size could wrap past 64 bits; the first test keeps
    // the subtraction from going below zero.
    if (offset > fileSize || size > fileSize - offset) corrupt("truncated");
    // The file can shrink after its size was taken, so a short read is still a failure.
    if (ReadFullyAt(fd, path, offset, buffer, size) != size) corrupt("truncated");
  }

  // Takes the most significant byte first in either byte order: little-endian 34 12 reads index 1,
  // then 0, and gives 0x1234. Nothing is checked here; the caller must hold width bytes, at most
  // 8.
  std::uint64_t field(const std::uint8_t* bytes, std::size_t width) const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t at = bigEndian ? i : width - 1 - i;
      value = (value << 8) | bytes[at];
    }
    return value;
  }
};

// a + b * c, or a corrupt-image failure when it does not fit 64 bits.
std::uint64_t TableEnd(const ElfReader& elf, std::uint64_t offset, std::uint64_t count,
                       std::uint64_t entrySize) {
  // Tested by division before the multiplication can wrap; a zero entry size is let through
  // without dividing.
  if (entrySize != 0 && count > UINT64_MAX / entrySize) elf.corrupt("table size");
  const std::uint64_t bytes = count * entrySize;
  if (offset > UINT64_MAX - bytes) elf.corrupt("table offset");
  return offset + bytes;
}

}  // namespace

// Takes the furthest end among the headers and sections, not the file's length, so bytes appended
// after the image do not move the result. ReadTrailer and WriteTrailer rely on this to find the
// trailer at the same offset each time. Segments themselves are not walked, only their table.
std::uint64_t ElfImageSize(const std::string& path) {
  CheckInjectedFault("open", path);
  ElfReader elf;
  elf.path = path;
  elf.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a FIFO must not hang
  if (elf.fd < 0) ThrowFileErrno(errno, "open", path, path);
  struct stat st {};
  if (::fstat(elf.fd, &st) != 0) ThrowErrno(errno, "stat", path);
  if (!S_ISREG(st.st_mode)) ThrowErrno(EISDIR, "open", path);
  elf.fileSize = static_cast<std::uint64_t>(st.st_size);
  CheckInjectedFault("read", path);

  // These 16 bytes come first because they settle the header's size and byte order, which every
  // later field needs.
  std::uint8_t ident[16] = {};
  elf.read(0, ident, sizeof ident);
  if (std::memcmp(ident, "\x7f" "ELF", 4) != 0) elf.corrupt("magic");
  if (ident[4] != 1 && ident[4] != 2) elf.corrupt("class");
  if (ident[5] != 1 && ident[5] != 2) elf.corrupt("data encoding");
  elf.wide = ident[4] == 2;
  elf.bigEndian = ident[5] == 2;

  const std::size_t headerSize = elf.wide ? 64 : 52;
  std::uint8_t header[64] = {};
  elf.read(0, header, headerSize);
  const std::size_t word = elf.wide ? 8 : 4;
  // With 8-byte words the two table offsets lie at 32 and 40 and the tail starts at 52; with
  // 4-byte words they lie at 28 and 32, and the tail at 40.
  const std::size_t afterEntry = 24 + word;  // e_phoff follows e_entry
  const std::uint64_t phoff = elf.field(header + afterEntry, word);
  const std::uint64_t shoff = elf.field(header + afterEntry + word, word);
  const std::size_t tail = afterEntry + 2 * word + 4;  // after e_flags
  const std::uint64_t ehsize = elf.field(header + tail, 2);
  const std::uint64_t phentsize = elf.field(header + tail + 2, 2);
  std::uint64_t phnum = elf.field(header + tail + 4, 2);
  const std::uint64_t shentsize = elf.field(header + tail + 6, 2);
  std::uint64_t shnum = elf.field(header + tail + 8, 2);

  const std::size_t sectionSize = elf.wide ? 64 : 40;
  // A larger entry is accepted, as the loop steps by shentsize; a smaller one would let the field
  // reads run past the table's last entry.
  if (shoff != 0 && shentsize < sectionSize) elf.corrupt("section header size");
  if (phnum != 0 && phentsize < (elf.wide ? 56u : 32u)) elf.corrupt("program header size");

  // Extended numbering keeps the real counts in the first section header.
  if (shoff != 0 && (shnum == 0 || phnum == kPnXnum)) {
    std::uint8_t first[64] = {};
    elf.read(shoff, first, sectionSize);
    // sh_size lies at 8 + 3 * 8 = 32 in ELF64 and at 20 in ELF32; sh_info lies at 44 and 28.
    if (shnum == 0) shnum = elf.field(first + 8 + 3 * word, word);  // sh_size
    if (phnum == kPnXnum) phnum = elf.field(first + 12 + 4 * word, 4);  // sh_info
  }

  std::uint64_t end = ehsize > headerSize ? ehsize : headerSize;
  if (phnum != 0) {
    const std::uint64_t phEnd = TableEnd(elf, phoff, phnum, phentsize);
    if (phEnd > elf.fileSize) elf.corrupt("program header table truncated");
    if (phEnd > end) end = phEnd;
  }
  if (shoff != 0 && shnum != 0) {
    const std::uint64_t shEnd = TableEnd(elf, shoff, shnum, shentsize);
    // Must come before the table is allocated, so a corrupt count cannot ask for more memory than
    // the file's own size.
    if (shEnd > elf.fileSize) elf.corrupt("section header table truncated");
    if (shEnd > end) end = shEnd;
    std::vector<std::uint8_t> table(static_cast<std::size_t>(shEnd - shoff));
    elf.read(shoff, table.data(), table.size());
    for (std::uint64_t i = 0; i < shnum; ++i) {
      const std::uint8_t* section = table.data() + i * shentsize;
      const std::uint64_t type = elf.field(section + 4, 4);
      // A .bss section states a size it does not fill in the file, and under extended numbering
      // the null entry's size is the section count.
      if (type == kShtNull || type == kShtNobits) continue;
      const std::uint64_t offset = elf.field(section + 8 + 2 * word, word);
      const std::uint64_t size = elf.field(section + 8 + 3 * word, word);
      // A count of 1 turns TableEnd into an overflow-checked offset + size.
      const std::uint64_t sectionEnd = TableEnd(elf, offset, 1, size);
      if (sectionEnd > elf.fileSize) elf.corrupt("section truncated");
      if (sectionEnd > end) end = sectionEnd;
    }
  }
  // Tables and sections were checked one by one; this catches a stated header size larger than the
  // file.
  if (end > elf.fileSize) elf.corrupt("truncated");
  return end;
}

}  // namespace tally
