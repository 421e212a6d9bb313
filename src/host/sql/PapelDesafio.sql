SELECT sal, iteracoes, nonce FROM quila.papel_desafio()
