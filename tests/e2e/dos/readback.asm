; READBACK.COM: a DOS program of our own that proves the package's DOS
; programs can share Lanternkit's files. Through DOS file calls only, as a
; DOS program reads them, it opens C:\LK\LANTKIT.OPT and C:\LK\LANTKIT.CFG
; read-only and shared (deny none), and writes every byte it read, as two
; hexadecimal digits, 32 bytes a line, to C:\LK\READBACK.TXT:
;
;   FILE C:\LK\LANTKIT.OPT
;   7631...
;   END
;
; (MISSING instead of the bytes when a file cannot be opened.) Then it makes
; the folder C:\DOSOUT and writes C:\DOSOUT\FROMDOS.TXT for the host side to
; find. Exit code 0, or 1 when its own output cannot be written.
;
; Assemble: nasm -f bin -o READBACK.COM readback.asm

        org 100h

start:
        mov ah, 3Ch                 ; create C:\LK\READBACK.TXT
        xor cx, cx
        mov dx, out_name
        int 21h
        jc fail
        mov [out_handle], ax

        mov si, opt_name
        call dump_file
        mov si, cfg_name
        call dump_file

        mov ah, 3Eh
        mov bx, [out_handle]
        int 21h

        mov ah, 39h                 ; make C:\DOSOUT; one that exists is fine
        mov dx, dir_name
        int 21h
        mov ah, 3Ch
        xor cx, cx
        mov dx, from_name
        int 21h
        jc fail
        mov bx, ax
        mov ah, 40h
        mov cx, from_len
        mov dx, from_text
        int 21h
        jc fail
        mov ah, 3Eh
        int 21h
        mov ax, 4C00h
        int 21h

fail:
        mov ax, 4C01h
        int 21h

; SI: the file's ASCIIZ name. Writes its FILE line, its bytes and END.
dump_file:
        mov dx, file_tag
        mov cx, file_tag_len
        call write_out
        mov di, si                  ; CX = the name's length
        xor cx, cx
.measure:
        cmp byte [di], 0
        je .measured
        inc di
        inc cx
        jmp .measure
.measured:
        mov dx, si
        call write_out
        call write_crlf
        mov ax, 3D40h               ; open: read-only, deny none
        mov dx, si
        int 21h
        jc .missing
        mov [in_handle], ax
        mov byte [column], 0
.read:
        mov ah, 3Fh
        mov bx, [in_handle]
        mov cx, buffer_size
        mov dx, buffer
        int 21h
        jc .close
        or ax, ax
        jz .close
        mov cx, ax
        mov si, buffer
.next_byte:
        lodsb
        push cx
        call write_hex
        pop cx
        loop .next_byte
        jmp .read
.close:
        mov ah, 3Eh
        mov bx, [in_handle]
        int 21h
        cmp byte [column], 0
        je .end
        call write_crlf
.end:
        mov dx, end_tag
        mov cx, end_tag_len
        jmp write_out
.missing:
        mov dx, missing_tag
        mov cx, missing_tag_len
        jmp write_out

; AL: one byte, written as two hexadecimal digits; a line end after 32.
write_hex:
        mov ah, al
        shr al, 4
        call hex_digit
        mov [digits], al
        mov al, ah
        and al, 0Fh
        call hex_digit
        mov [digits + 1], al
        mov dx, digits
        mov cx, 2
        call write_out
        inc byte [column]
        cmp byte [column], 32
        jb .done
        mov byte [column], 0
        call write_crlf
.done:
        ret

hex_digit:
        add al, '0'
        cmp al, '9'
        jbe .done
        add al, 'A' - '9' - 1
.done:
        ret

write_crlf:
        mov dx, crlf
        mov cx, 2
        ; and on into write_out
; DX: text, CX: its length, written to the output file.
write_out:
        push ax
        push bx
        mov ah, 40h
        mov bx, [out_handle]
        int 21h
        pop bx
        pop ax
        ret

out_name        db 'C:\LK\READBACK.TXT', 0
opt_name        db 'C:\LK\LANTKIT.OPT', 0
cfg_name        db 'C:\LK\LANTKIT.CFG', 0
dir_name        db 'C:\DOSOUT', 0
from_name       db 'C:\DOSOUT\FROMDOS.TXT', 0
from_text       db 'Written by a DOS program', 13, 10
from_len        equ $ - from_text
file_tag        db 'FILE '
file_tag_len    equ $ - file_tag
end_tag         db 'END', 13, 10
end_tag_len     equ $ - end_tag
missing_tag     db 'MISSING', 13, 10
missing_tag_len equ $ - missing_tag
crlf            db 13, 10

section .bss
out_handle      resw 1
in_handle       resw 1
column          resb 1
digits          resb 2
buffer_size     equ 512
buffer          resb buffer_size
