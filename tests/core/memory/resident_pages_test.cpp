#include "core/memory/resident_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Pages of a mapping of its own, so no earlier test has brought any of them in.
class FreshMapping {
 public:
  explicit FreshMapping(std::size_t bytes) : m_bytes(bytes) {
    void *at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    m_data = at == MAP_FAILED ? nullptr : static_cast<unsigned char *>(at);
  }
  ~FreshMapping() {
    if (m_data) munmap(m_data, m_bytes);
  }
  unsigned char *data() const { return m_data; }
  std::size_t bytes() const { return m_bytes; }

  std::size_t residentPages() const {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((m_bytes + page - 1) / page);
    if (mincore(m_data, m_bytes, in.data()) != 0) return 0;
    std::size_t count = 0;
    for (unsigned char flags : in) count += flags & 1;
    return count;
  }
  std::size_t pages() const { return m_bytes / static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

 private:
  std::size_t m_bytes;
  unsigned char *m_data = nullptr;
};

TEST(ResidentPages, BringsEveryPageOfTheRangeInAndKeepsItsBytes) {
  FreshMapping mapping(16 * 1024 * 1024);
  ASSERT_NE(mapping.data(), nullptr);
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Written before: the first page and one in the middle.
  std::memset(mapping.data(), 0x5a, 100);
  std::memset(mapping.data() + 40 * page + 7, 0xa5, 300);
  ASSERT_LT(mapping.residentPages(), 8u);

  // From inside the first page to inside the last, as an image's pixels lie.
  bringPagesIn(mapping.data() + 16, mapping.bytes() - 32);

  EXPECT_EQ(mapping.residentPages(), mapping.pages());
  for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(mapping.data()[i], 0x5a);
  for (std::size_t i = 0; i < 300; ++i) ASSERT_EQ(mapping.data()[40 * page + 7 + i], 0xa5);
  EXPECT_EQ(mapping.data()[100], 0);
  EXPECT_EQ(mapping.data()[mapping.bytes() - 1], 0);
}

TEST(ResidentPages, AnEmptyOrMissingRangeIsLeftAlone) {
  FreshMapping mapping(1024 * 1024);
  ASSERT_NE(mapping.data(), nullptr);
  bringPagesIn(mapping.data(), 0);
  bringPagesIn(nullptr, mapping.bytes());
  EXPECT_EQ(mapping.residentPages(), 0u);
}

}  // namespace
