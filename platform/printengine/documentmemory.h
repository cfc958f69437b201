#pragma once

// The memory a print document's pages keep their objects in: large blocks
// handed out in order and given up with the document (when its preview
// closes, or once it is printed or written). A document made right after
// takes them over; the rest go back to the system as soon as the program
// waits for the user again. A long report holds hundreds of thousands of objects; in
// blocks that the system may back with huge pages, first touching them
// costs one page fault for every two megabytes instead of one for every
// four kilobytes.

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace brumeo {

class DocumentMemory : public std::pmr::memory_resource {
public:
    DocumentMemory() = default;
    ~DocumentMemory() override;
    DocumentMemory(const DocumentMemory &) = delete;
    DocumentMemory &operator=(const DocumentMemory &) = delete;

    // Bytes of the blocks taken so far.
    std::size_t Reserved() const { return reserved_; }

private:
    void *do_allocate(std::size_t bytes, std::size_t alignment) override;
    // Nothing is given back before the document goes: a page's objects are
    // kept as long as the document is.
    void do_deallocate(void *, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource &other) const noexcept override
    {
        return this == &other;
    }

    void *MapBlock(std::size_t size);

    struct Block {
        void *start;
        std::size_t size;
    };
    std::vector<Block> blocks_;
    char *next_ = nullptr;
    char *end_ = nullptr;
    std::size_t reserved_ = 0;
};

// Gives the blocks of documents gone, and the free heap, back to the system
// now rather than when the program next waits: for the end of a printout
// the user has seen.
void GiveBackDocumentMemory();

} // namespace brumeo
