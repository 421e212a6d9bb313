select coalesce(ativa_bloqueio_devolucao,0)ativa_bloqueio_devolucao
from quila_ven.parametros
where codigo_empresa = :codigo_empresa
