; SPDX-License-Identifier: GPL-3.0-or-later
; The wait program of a debug run, W.COM on the run's own drive. It writes DOS's
; environment to SET.TXT and a marker to STEP.TXT on its own drive, then, when its command
; tail starts with "W", waits until GO.TXT appears there, deletes it, and ends. It ends with
; the exit code it found, so that ERRORLEVEL stays as the batch file left it.
; The marker is one line: a count of the program's runs (kept in the BIOS data area's
; communication bytes, so that two markers of the same line differ), the command tail,
; and ERRORLEVEL, e.g. "17 W 00 0000012 3".
        cpu 8086
        org 100h

start:
        mov ah, 4Dh             ; the last program's exit code; DOSBox keeps it
        int 21h
        mov [level], al
        cld
        call own_drive
        push ds                 ; the buffers are ours
        pop es
        call write_environment
        call write_marker
        mov si, 81h
        call skip_blanks
        cmp byte [si], 'W'
        jne finish

wait_for_go:
        mov ax, 3D00h           ; open GO.TXT for reading
        mov dx, go_name
        int 21h
        jnc woken
        sti
        hlt                     ; until the next interrupt: the timer, a key
        jmp wait_for_go
woken:
        mov bx, ax
        mov ah, 3Eh
        int 21h
        mov ah, 41h             ; delete GO.TXT, so that the next wait waits
        mov dx, go_name
        int 21h

finish:
        mov ah, 4Ch
        mov al, [level]
        int 21h

; The drive of the program's own path, which follows the environment's strings.
own_drive:
        mov es, [2Ch]
        xor di, di
.scan:  cmp word [es:di], 0
        je .found
        inc di
        jmp .scan
.found: mov al, [es:di+4]
        cmp al, 'A'
        jb .done
        cmp al, 'Z'
        ja .done
        mov [set_name], al
        mov [step_name], al
        mov [go_name], al
.done:  ret

; SI past the blanks.
skip_blanks:
.next:  cmp byte [si], ' '
        je .skip
        cmp byte [si], 9
        jne .done
.skip:  inc si
        jmp .next
.done:  ret

; The environment's strings, one line each, into SET.TXT.
write_environment:
        mov di, buffer
        push ds
        mov ds, [2Ch]
        xor si, si
.line:  cmp byte [si], 0
        je .end
.copy:  lodsb
        or al, al
        jz .break
        stosb
        jmp .copy
.break: mov ax, 0A0Dh
        stosw
        jmp .line
.end:   pop ds
        mov dx, set_name
        jmp write_file

; The marker into STEP.TXT.
write_marker:
        mov di, buffer
        push ds
        mov ax, 40h
        mov ds, ax
        inc word [0F0h]
        mov ax, [0F0h]
        pop ds
        call decimal
        mov al, ' '
        stosb
        mov si, 81h
        call skip_blanks
.tail:  lodsb
        cmp al, 0Dh
        je .level
        cmp si, 100h
        ja .level
        stosb
        jmp .tail
.level: mov al, ' '
        stosb
        xor ah, ah
        mov al, [level]
        call decimal
        mov ax, 0A0Dh
        stosw
        mov dx, step_name
        ; fall through

; Writes buffer up to DI into the file named at DX.
write_file:
        mov ah, 3Ch
        xor cx, cx
        int 21h
        jc .done
        mov bx, ax
        mov cx, di
        sub cx, buffer
        mov dx, buffer
        mov ah, 40h
        int 21h
        mov ah, 3Eh
        int 21h
.done:  ret

; AX in decimal at DI.
decimal:
        mov bx, 10
        xor cx, cx
.digit: xor dx, dx
        div bx
        push dx
        inc cx
        or ax, ax
        jnz .digit
.put:   pop ax
        add al, '0'
        stosb
        loop .put
        ret

level:     db 0
set_name:  db "X:\SET.TXT", 0
step_name: db "X:\STEP.TXT", 0
go_name:   db "X:\GO.TXT", 0
buffer:
