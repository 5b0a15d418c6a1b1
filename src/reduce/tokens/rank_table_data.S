// The o200k_base rank table (src/reduce/data/o200k_base.ranks), carried in
// read-only data and read in place by rank_table.cpp.
    .section .rodata.tarvela_o200k_ranks,"a",@progbits
    .balign 64
    .globl tarvela_o200k_ranks
tarvela_o200k_ranks:
    .incbin RANKS_FILE
    .globl tarvela_o200k_ranks_end
tarvela_o200k_ranks_end:
    .byte 0
    .section .note.GNU-stack,"",@progbits
