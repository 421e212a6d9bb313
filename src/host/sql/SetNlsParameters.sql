SELECT quila.set_nls_parameters()
