SELECT quila.pkg_quila_set_empresa(:empresa)
