-- Mass balance per origin of the given boxes.
SELECT b.origem, b.procedencia, b.peso_entrada, b.caixas, b.peso_caixas, b.peso_estoque, b.peso_bloqueado,
       b.peso_expedido, b.peso_consumido, b.peso_outros, b.diferenca
  FROM quila_pcp.recall_balanco(CAST(:caixas AS bigint[])) b
