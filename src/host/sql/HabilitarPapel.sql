SELECT quila.habilitar_papel(:prova)
