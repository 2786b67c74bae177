#include "zgl/ast.hpp"

namespace zgraph {

namespace {

// The nested list of an element that has one (document, group), else null.
ASTNodeList* nestedChildren(ASTNode& node) noexcept {
    if (auto* group = node.as<ast::Group>()) return &group->children;
    if (auto* document = node.as<ast::Document>()) return &document->children;
    return nullptr;
}

const ASTNodeList* nestedChildren(const ASTNode& node) noexcept {
    return nestedChildren(const_cast<ASTNode&>(node));
}

// A copy of an element with an empty nested list.
ASTNode withoutChildren(const ASTNode& node) {
    if (const auto* g = node.as<ast::Group>())
        return ast::Group{.id = g->id, .type = g->type, .label = g->label, .isFolded = g->isFolded, .children = {},
                          .comments = g->comments};
    if (const auto* d = node.as<ast::Document>())
        return ast::Document{.id = d->id, .type = d->type, .extensions = d->extensions, .label = d->label,
                             .children = {}, .comments = d->comments};
    return node;
}

} // namespace

ASTNodeList::ASTNodeList() noexcept = default;
ASTNodeList::ASTNodeList(ASTNodeList&& other) noexcept = default;

ASTNodeList::ASTNodeList(const ASTNodeList& other) : std::vector<ASTNode>() {
    // Each job fills one list; lists are reserved to their final size first, so the places of the
    // nested lists taken below stay put while their parents fill.
    struct Job {
        const ASTNodeList* from;
        ASTNodeList* to;
    };
    std::vector<Job> jobs{{&other, this}};
    while (!jobs.empty()) {
        const Job job = jobs.back();
        jobs.pop_back();
        job.to->reserve(job.from->size());
        for (const ASTNode& child : *job.from) {
            const ASTNodeList* nested = nestedChildren(child);
            if (nested == nullptr || nested->empty()) {
                job.to->push_back(child);
                continue;
            }
            job.to->push_back(withoutChildren(child));
            jobs.push_back({nested, nestedChildren(job.to->back())});
        }
    }
}

ASTNodeList& ASTNodeList::operator=(const ASTNodeList& other) {
    if (this != &other) *this = ASTNodeList(other);
    return *this;
}

ASTNodeList& ASTNodeList::operator=(ASTNodeList&& other) noexcept {
    // The old elements leave through a temporary, whose destructor frees them without recursion.
    ASTNodeList old(std::move(other));
    swap(old);
    return *this;
}

ASTNodeList::~ASTNodeList() {
    // Only the elements of nested lists move to the heap stack, each emptied before its owner
    // goes; the elements of this list and of flat lists are freed where they lie.
    std::vector<ASTNode> pending;
    const auto takeNested = [&pending](ASTNode& node) {
        ASTNodeList* nested = nestedChildren(node);
        if (nested == nullptr || nested->empty()) return;
        for (ASTNode& child : *nested) pending.push_back(std::move(child));
        nested->clear();
    };
    for (ASTNode& node : *this) takeNested(node);
    while (!pending.empty()) {
        ASTNode last = std::move(pending.back());
        pending.pop_back();
        takeNested(last);
    }
}

bool operator==(const ASTNodeList& a, const ASTNodeList& b) {
    std::vector<std::pair<const ASTNodeList*, const ASTNodeList*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->size() != y->size()) return false;
        for (std::size_t i = 0; i < x->size(); ++i) {
            const ASTNodeList* nx = nestedChildren((*x)[i]);
            const ASTNodeList* ny = nestedChildren((*y)[i]);
            if (nx == nullptr || ny == nullptr || (nx->empty() && ny->empty())) {
                if (!((*x)[i] == (*y)[i])) return false;
                continue;
            }
            if (!(withoutChildren((*x)[i]) == withoutChildren((*y)[i]))) return false;
            pending.emplace_back(nx, ny);
        }
    }
    return true;
}

ASTBox::ASTBox(ASTNode node) : node_(std::make_unique<ASTNode>(std::move(node))) {}
ASTBox::ASTBox(const ASTBox& other) : node_(other.node_ ? std::make_unique<ASTNode>(*other.node_) : nullptr) {}
ASTBox::ASTBox(ASTBox&& other) noexcept = default;
ASTBox& ASTBox::operator=(const ASTBox& other) {
    if (this != &other) *this = ASTBox(other);
    return *this;
}
ASTBox& ASTBox::operator=(ASTBox&& other) noexcept = default;
ASTBox::~ASTBox() = default;

bool operator==(const ASTBox& a, const ASTBox& b) {
    if (!a.node_ || !b.node_) return a.node_ == b.node_;
    return *a.node_ == *b.node_;
}

namespace ast {

bool operator==(const File&, const File&) = default;
bool operator==(const Node&, const Node&) = default;
bool operator==(const Edge&, const Edge&) = default;

} // namespace ast

} // namespace zgraph
