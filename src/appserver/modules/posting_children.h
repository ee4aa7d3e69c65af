#pragma once

// Every table that holds rows of a posting, by the columns that name the posting, children before their
// parents: what a deletion removes besides the stock, payables and fiscal book a closing made (those go
// through UnpostPosting, which knows their balances). A table added with a reference to NOTAFISCAL belongs
// here; a test holds the list against the schema.

#include <array>

namespace dfe::appserver {

struct PostingChildTable {
    const char* name;
    const char* branchColumn; // the posting's branch in this table
};

inline constexpr std::array<PostingChildTable, 19> kPostingChildTables = {{
    {"ITEMPROIMPOS", "CDFILIAL"},   {"IMPOSNFTOT", "CDFILIAL"}, {"ITEMENCARGO", "CDFILIAL"},
    {"CONTAPAGAR", "CDFILIAL"},     {"DADOSADIC", "CDFILIAL"},  {"ITEMNOTAFISC", "CDFILIAL"},
    {"ITEMNFORIG", "CDFILIAL"},     {"NFRELACAF", "CDFILLANC"}, {"ETIQPRODUTO", "CDFILIAL"},
    {"AUDITITEMNF", "CDFILIAL"},    {"OCORRATEND", "CDFILIAL"}, {"RATEIONF", "CDFILIAL"},
    {"NFMOVESTOQUE", "CDFILLANC"},  {"MOVOCORR", "CDFILIAL"},   {"AMOSTRAPROC", "CDFILIAL"},
    {"NFRELACREMESSA", "CDFILIAL"}, {"NFRETARMAZ", "CDFILIAL"}, {"BASECALCMENSAL", "CDFILIAL"},
    {"ITEMPRODUTO", "CDFILIAL"},
}};

} // namespace dfe::appserver
