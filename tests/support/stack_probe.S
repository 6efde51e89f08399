// int32_t bytesRemovedByCallee(const void* function, const uint32_t* arguments, int32_t count)
// Pushes the arguments right to left, calls the function and tells how many bytes of the
// stack it released on return: 4 per argument for a function that removes its own.
#if defined(_WIN32)
#define SYMBOL(name) _##name
#else
#define SYMBOL(name) name
#endif

    .text
    .globl SYMBOL(bytesRemovedByCallee)
SYMBOL(bytesRemovedByCallee):
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    movl 8(%ebp), %edi
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
1:  testl %ecx, %ecx
    jz 2f
    pushl -4(%esi,%ecx,4)
    decl %ecx
    jmp 1b
2:  movl %esp, %esi
    call *%edi
    movl %esp, %eax
    subl %esi, %eax
    leal -12(%ebp), %esp
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    ret

#if !defined(_WIN32)
    .section .note.GNU-stack,"",@progbits
#endif
