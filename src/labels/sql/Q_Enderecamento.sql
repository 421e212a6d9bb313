SELECT e.data AS data_entrada,
       e.data_saida,
       COALESCE(c.descricao, ce.descricao) AS descricao_camara,
       COALESCE(ea.descricao, el.descricao) AS descricao_endereco,
       e.usuario
  FROM quila_pcp.enderecamento_caixa e
  JOIN quila_pcp.lote_entrada l ON l.id_lote_entrada = e.id_lote_entrada
  LEFT JOIN quila_mat.endereco_almoxarifado ea ON ea.id_endereco_almoxarifado = e.id_endereco_almoxarifado
  LEFT JOIN quila_mat.camara ce ON ce.id_camara = ea.id_camara
  LEFT JOIN quila_mat.camara c ON c.id_camara = e.id_camara
  LEFT JOIN quila_mat.endereco_almoxarifado el ON el.id_endereco_almoxarifado = l.id_endereco_almoxarifado
 WHERE e.id_lote_entrada = :id_lote_entrada
 ORDER BY e.data
