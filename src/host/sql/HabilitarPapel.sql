SELECT quila.habilitar_papel(:senha)
